/*
 * Defines the board that the rules and the records share: squares numbered row by row from 0 to
 * 120, so that one step sideways is 1 and one step up or down is BOARD_SIDE.
 */
#pragma once

#include <cstdint>

struct Cell {
    int32_t piece;
    int32_t home_x;
    int32_t home_y;
    int32_t draw_x;
    int32_t draw_y;
    int32_t target_x;
    int32_t target_y;
};

constexpr int BOARD_SIDE = 11;
constexpr int SQUARE_COUNT = BOARD_SIDE * BOARD_SIDE;
constexpr int SQUARE_PIXELS = 32;
constexpr int BOARD_LEFT = 40;
constexpr int BOARD_TOP = 40;

constexpr int PIECE_NONE = 0;
constexpr int PIECE_BROWN = 'c';
constexpr int PIECE_WHITE = '+';
constexpr int PIECE_KING = 'B';

// The centre, row 5 and column 5: 5 * 11 + 5.
constexpr int THRONE = 60;
constexpr int CORNER_SQUARES[4] = {0, 10, 110, 120};

constexpr int DIR_NONE = 0;
constexpr int DIR_LEFT = 1;
constexpr int DIR_RIGHT = 2;
constexpr int DIR_UP = 3;
constexpr int DIR_DOWN = 4;

constexpr int MOVE_OK = 1;
constexpr int MOVE_CANCELLED = 0;
constexpr int NOT_VALID = -1;

constexpr int RESULT_NONE = 0;
constexpr int RESULT_WHITE_WINS = 1;
constexpr int RESULT_BROWN_WINS = 2;
constexpr int RESULT_DRAW = 3;

// The starting position.
constexpr int BROWN_START[] = {3,  4,  5,  6,  7,  16, 33,  43,  44,  54,  55,  56,
                               64, 65, 66, 76, 77, 87, 104, 113, 114, 115, 116, 117};
// Leaves out square 60 between 59 and 61, where setup_board puts the king.
constexpr int WHITE_START[] = {38, 48, 49, 50, 58, 59, 61, 62, 70, 71, 72, 82};

extern Cell board[SQUARE_COUNT];

// Expects a square from 0 to 120; square 38 is row 3, column 5.
constexpr int square_row(int square) {
    return square / BOARD_SIDE;
}
constexpr int square_column(int square) {
    return square % BOARD_SIDE;
}

constexpr bool is_corner_square(int square) {
    for (int corner : CORNER_SQUARES) {
        if (square == corner) {
            return true;
        }
    }
    return false;
}

// Corners count as edge squares too, so a caller that treats them differently must test
// is_corner_square first.
constexpr bool is_edge_square(int square) {
    return square_row(square) == 0 || square_row(square) == BOARD_SIDE - 1 ||
           square_column(square) == 0 || square_column(square) == BOARD_SIDE - 1;
}

void setup_board();
