#include "board.h"

Cell board[SQUARE_COUNT];

static const int BROWN_START[] = {3,  4,  5,  6,  7,  16, 33,  43,  44,  54,  55,  56,
                                  64, 65, 66, 76, 77, 87, 104, 113, 114, 115, 116, 117};
static const int WHITE_START[] = {38, 48, 49, 50, 58, 59, 61, 62, 70, 71, 72, 82};

void setup_board() {
    for (int square = 0; square < SQUARE_COUNT; ++square) {
        board[square].piece = PIECE_NONE;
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
