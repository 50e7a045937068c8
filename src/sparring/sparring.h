#pragma once

#include <cstdint>

// A small player of the game with a board and rules of its own, kept apart from the game's and
// the engine's so that each can be checked against the other, and a plain fixed-depth search to
// measure the engine's levels against.

constexpr int SPAR_SIDE = 11;

// Pieces as the engine protocol writes them.
constexpr char SPAR_EMPTY = '.';
constexpr char SPAR_BROWN = 'b';
constexpr char SPAR_WHITE = 'w';
constexpr char SPAR_KING = 'k';

struct SparBoard {
    char piece[SPAR_SIDE][SPAR_SIDE]; // [row][column], row 0 at the top as drawn
    char mover;                       // SPAR_WHITE or SPAR_BROWN
    char winner; // SPAR_WHITE, SPAR_BROWN, or SPAR_EMPTY while the game goes on
};

struct SparMove {
    int from_row;
    int from_column;
    int to_row;
    int to_column;
};

// More than a side can ever have: 24 pieces of at most 20 moves each.
constexpr int SPAR_MOVES_MAX = 24 * 20;

// The mover's legal moves; none once the game is won.
int spar_moves(const SparBoard &board, SparMove moves[SPAR_MOVES_MAX]);

// Plays a legal move: the win is judged first and, the game going on, the enclosed pieces are
// taken; then the turn passes. Returns the number of pieces taken.
int spar_play(SparBoard &board, const SparMove &move);

// The move an alpha-beta search to `depth` plies finds best; of moves that score alike, the
// random state picks one and moves on. The mover must have a legal move.
SparMove spar_choose(const SparBoard &board, int depth, uint64_t &random_state);
