#include "hit_test.h"

#include "play_state.h"
#include "rules/board.h"

// The outermost pixel row and column of the board (x or y = 40) count as outside.
static constexpr int BOARD_END = BOARD_LEFT + BOARD_SIDE * SQUARE_PIXELS;

int piece_at_click() {
    if (click_x <= BOARD_LEFT || click_y <= BOARD_TOP || click_x >= BOARD_END ||
        click_y >= BOARD_END) {
        return OFF_BOARD;
    }
    return board[square_at_click()].piece;
}

int square_at_click() {
    return (click_x - BOARD_LEFT) / SQUARE_PIXELS +
           ((click_y - BOARD_TOP) / SQUARE_PIXELS) * BOARD_SIDE;
}
