#pragma once

// One move takes at most one piece on each of its four sides.
constexpr int CAPTURE_MAX = 4;

// The squares the last resolve_captures emptied, in the order it took them.
extern int captured_squares[CAPTURE_MAX];
extern int captured_count;

// Off while past moves are replayed, so a take-back or a continued game sets off no bursts.
extern bool capture_bursts;

// Removes the enemy pieces enclosed by the piece that just arrived on to_square; the side
// that moved is still brown_to_move. Each capture counts, bursts the swarms and sets event_line.
void resolve_captures();

// The three regions, each with its own fixed checks and wording.
void capture_edge_row();    // rows 0 and 10, corners excluded
void capture_edge_column(); // columns 0 and 10, rows 1 to 9
void capture_inside();      // everything else

// Three checks of a second-ring square, (victim, partner) pairs in the order they are made.
void capture_three(int victim1, int partner1, int victim2, int partner2, int victim3, int partner3);
