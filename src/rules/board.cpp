/*
 * Holds the one shared board and sets up the starting position, clearing all squares first so that
 * nothing of an earlier game stays.
 */
#include "board.h"

Cell board[SQUARE_COUNT];

void setup_board() {
    for (int square = 0; square < SQUARE_COUNT; ++square) {
        board[square].piece = PIECE_NONE;
        // Square 60 is in column 5: 5 * 32 + 40 = 200.
        board[square].home_x = square_column(square) * SQUARE_PIXELS + BOARD_LEFT;
        board[square].home_y = square_row(square) * SQUARE_PIXELS + BOARD_TOP;
    }
    for (int square : BROWN_START) {
        board[square].piece = PIECE_BROWN;
    }
    for (int square : WHITE_START) {
        board[square].piece = PIECE_WHITE;
    }
    board[THRONE].piece = PIECE_KING;
}
