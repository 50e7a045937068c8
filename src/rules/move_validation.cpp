#include "move_validation.h"

#include "board.h"
#include "game_state.h"
#include "log.h"

// The log lines are uneven across directions on purpose: only the upward and rightward
// paths report what they find.

static bool is_reserved_square(int square) {
    return is_corner_square(square) || square == THRONE;
}

static int validate_leftward() {
    if (square_row(from_square) != square_row(to_square)) {
        return NOT_VALID;
    }
    bool blocked = false;
    for (int square = from_square - 1; square >= to_square; --square) {
        if (board[square].piece != PIECE_NONE) {
            blocked = true;
        }
    }
    if (blocked) {
        return NOT_VALID;
    }
    slide_direction = DIR_LEFT;
    return MOVE_OK;
}

static int validate_upward() {
    if ((to_square - from_square) % BOARD_SIDE != 0) {
        log_line("diagonal attempt");
        return NOT_VALID;
    }
    bool blocked = false;
    for (int square = from_square - BOARD_SIDE; square >= to_square; square -= BOARD_SIDE) {
        if (board[square].piece != PIECE_NONE) {
            log_line("found obstacle on chosen path. no-no");
            blocked = true;
        }
    }
    if (blocked) {
        log_line("obstructed path. no will do");
        return NOT_VALID;
    }
    slide_direction = DIR_UP;
    return MOVE_OK;
}

static int validate_rightward() {
    if (square_row(from_square) != square_row(to_square)) {
        log_line("diagonal attempt");
        return NOT_VALID;
    }
    log_line("check if path is obstructed");
    bool blocked = false;
    for (int square = from_square + 1; square <= to_square; ++square) {
        if (board[square].piece != PIECE_NONE) {
            log_line("obstructed path. We are not allowed to jump!");
            blocked = true;
        }
    }
    if (blocked) {
        log_line("no jumps so returning NOT_VALID");
        return NOT_VALID;
    }
    slide_direction = DIR_RIGHT;
    return MOVE_OK;
}

static int validate_downward() {
    if ((to_square - from_square) % BOARD_SIDE != 0) {
        log_line("diagonal attempt");
        return NOT_VALID;
    }
    bool blocked = false;
    for (int square = from_square + BOARD_SIDE; square <= to_square; square += BOARD_SIDE) {
        if (board[square].piece != PIECE_NONE) {
            blocked = true;
        }
    }
    if (blocked) {
        return NOT_VALID;
    }
    slide_direction = DIR_DOWN;
    return MOVE_OK;
}

int validate_move() {
    if (is_reserved_square(to_square) && board[from_square].piece != PIECE_KING) {
        return NOT_VALID;
    }
    const int diff = to_square - from_square;
    if (diff == 0) {
        slide_direction = DIR_NONE;
        return MOVE_CANCELLED;
    }
    if (diff >= -(BOARD_SIDE - 1) && diff <= -1) {
        return validate_leftward();
    }
    if (diff <= -BOARD_SIDE) {
        return validate_upward();
    }
    if (diff <= BOARD_SIDE - 1) {
        return validate_rightward();
    }
    return validate_downward();
}
