#pragma once

#include <cstdint>

#include "rules/board.h"

// The engine's own board: piece bytes for lookups, two occupancy sets for walking the pieces,
// and a Zobrist key kept up to date by every move.

constexpr uint8_t STONE_NONE = 0;
constexpr uint8_t STONE_BROWN = 1;
constexpr uint8_t STONE_WHITE = 2;
constexpr uint8_t STONE_KING = 3;

constexpr int SIDE_WHITE = 0;
constexpr int SIDE_BROWN = 1;

// A side has at most 24 pieces and a piece at most 20 targets.
constexpr int MOVES_MAX = 512;
// A move encloses at most this many pieces at once.
constexpr int CAPTURES_MAX = 4;

// from * 128 + to; 0 is never a move, as no piece moves from a corner to square 0.
using Move = uint16_t;
constexpr Move MOVE_NONE = 0;

constexpr Move make_move(int from, int to) {
    return static_cast<Move>(from << 7 | to);
}
constexpr int move_from(Move move) {
    return move >> 7;
}
constexpr int move_to(Move move) {
    return move & 127;
}

struct SquareSet {
    uint64_t low;  // squares 0..63
    uint64_t high; // squares 64..120
};

struct Position {
    uint8_t stone[SQUARE_COUNT];
    SquareSet pieces[2]; // by side; white's include the king
    int side;            // SIDE_WHITE or SIDE_BROWN, the side to move
    int king;            // the king's square
    int result;          // RESULT_NONE, RESULT_WHITE_WINS or RESULT_BROWN_WINS
    uint64_t key;
};

struct Undo {
    Move move;
    int result;
    int captured_count;
    uint8_t captured[CAPTURES_MAX];
    uint64_t key;
};

// Builds the tables once, from any thread; must run before any other function here.
void init_position_tables();

// From the game's piece codes; false unless every code is known and there is exactly one king.
// The result is judged as the rules would judge this board after a move.
bool set_position(Position &position, const int pieces[SQUARE_COUNT], int brown_to_move);
// The same from the game's board, for taking a copy before a search.
bool set_position(Position &position, const Cell cells[SQUARE_COUNT], int brown_to_move);

void set_start_position(Position &position);

// Legal moves of the side to move; none once the game is decided.
int generate_moves(const Position &position, Move *moves);

// Piece, judgement, captures unless decided, then the turn: the commit's order.
void make_move(Position &position, Move move, Undo &undo);
void unmake_move(Position &position, const Undo &undo);

// The turn passes without a move; the same call gives it back.
void pass_turn(Position &position);

// Pieces the move would take if the game goes on, without making it.
int count_captures(const Position &position, Move move);

// Squares where a piece of the side to move may take something on arriving: beside a piece it
// could take, or where a corner rule takes. Elsewhere count_captures is 0.
SquareSet capture_squares(const Position &position);

constexpr bool contains(const SquareSet &set, int square) {
    return square < 64 ? (set.low >> square & 1) != 0 : (set.high >> (square - 64) & 1) != 0;
}

bool is_legal_move(const Position &position, Move move);

// Corners the king reaches in one move.
int king_open_corners(const Position &position);

// The line from the square runs empty to a corner; the king's own square counts as empty, as he
// would leave it to walk there.
bool corner_line_open(const Position &position, int square, int direction);

int count_pieces(const SquareSet &set);

// The lowest square of a non-empty set, removed from it.
int pop_square(SquareSet &set);

// Geometry shared with the evaluation.
constexpr int RAY_DIRECTIONS = 4;
extern int ray_length[SQUARE_COUNT][RAY_DIRECTIONS];
extern uint8_t ray_square[SQUARE_COUNT][RAY_DIRECTIONS][BOARD_SIDE - 1];
// The squares that must hold brown for the king on a square to be taken; 0 on the edge.
extern int enclosure_count[SQUARE_COUNT];
extern uint8_t enclosure_square[SQUARE_COUNT][4];

constexpr bool is_reserved(int square) {
    return square == THRONE || is_corner_square(square);
}
