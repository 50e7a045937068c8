#pragma once

#include <string>

#include "position.h"

// The evaluation's weights, in hundredths of a white piece. A default-made set is the game's;
// the match tool plays other sets against it to measure a change.
struct EvalWeights {
    int white = 100;
    int brown = 90;
    // A white piece as white weighs its own: with half brown's pieces, one traded for one wears
    // it down, and a king left alone on an edge is shut in there until he must step off.
    int white_own = 150;
    // A brown piece as white weighs it. At 110 hard as white wins more, but normal as white beats
    // hard as brown more often still: it stays at brown's own worth until brown answers that.
    int white_brown = 90;
    int open_corner = 250;  // brown must answer it at once
    int corner_in_two = 60; // a square the king reaches that sees a corner
    int king_move = 4;
    // Each white piece short of this count makes every king move worth this much more: a lone
    // king on the edge is safe only while it can still move along it.
    int few_white = 6;
    int king_move_alone = 5;
    int king_on_edge = 30; // out of reach of any enclosure
    // As white fears it while it has few_white pieces or more: brown beside the king on the edge,
    // squared by their number. Shut in there he reaches no corner while brown takes his pieces;
    // alone, he is safest there.
    int edge_beside = 15;
    int enclosed_side = 15; // brown beside the king, squared by their number
    int corner_guard = 11;
    int corner_sealed = 30; // all three guards near the king, to brown: no white piece can break in
    int white_sealed = 80;  // as white fears it: with all four shut it can never win
    int corner_held = 30;   // a white piece on the middle guard square keeps it open
    // A white piece on a square beside a corner keeps brown from shutting it with those two.
    int corner_beside = 30;
    // As white weighs them: a corner kept open, or one the king could walk to, is its only way
    // to win.
    int white_corner_held = 70;
    int white_corner_beside = 90;
    int white_reachable_corner = 50;
    int corner_distance = 6;
    // Each square beside a corner that brown does not hold, with the king on the corner's middle
    // guard square: he steps there, at once or once a white piece on it makes way, and into the
    // corner, and nothing can come between.
    int king_by_corner = 200;
    int encircled = 400;    // a closed brown ring: the king never reaches an edge
    int ring_room = 3;      // each square left to the king inside the ring
    int white_outside = 40; // a white piece outside the ring can still break it
    int reachable_corner = 25;
    int reachable_edge = 2;
    int guard_side = 2; // of a corner's guard squares, one beside the corner's lines
    int guard_middle = 3;
    // A piece the side to move takes next, in hundredths of its worth; two or more count half
    // as much again.
    int en_prise = 60;
    int brown_contact = 5; // a brown piece beside another
    int ring_almost = 200; // brown's ring closed but for gaps of one square
    int ring_gap = 50;     // each such gap
};

// The weight of that name, or null when there is none.
int *find_eval_weight(EvalWeights &weights, const std::string &name);
// Sets the weight of that name; false when there is none.
bool set_eval_weight(EvalWeights &weights, const std::string &name, int value);

// The position's value for the side to move, without search, as the side the engine plays
// judges it: each side weighs the other's plans its own way.
int evaluate(const Position &position, int engine_side, const EvalWeights &weights);
