#include "move_validation.h"

#include "board.h"
#include "game_state.h"
#include "log.h"

// The log lines are uneven across directions on purpose: only the upward and rightward
// paths report what they find.

static bool is_reserved_square(int square) {
    return is_corner_square(square) || square == THRONE;
}

// Examines every square from `first` to `last` in steps of `step`, both ends included, without
// stopping at the first obstacle; logs `obstacle_line`, when there is one, per occupied square.
static bool path_blocked(int first, int last, int step, const char *obstacle_line) {
    bool blocked = false;
    for (int square = first; step > 0 ? square <= last : square >= last; square += step) {
        if (board[square].piece != PIECE_NONE) {
            if (obstacle_line != nullptr) {
                log_line(obstacle_line);
            }
            blocked = true;
        }
    }
    return blocked;
}

static int slide(int direction) {
    slide_direction = direction;
    return MOVE_OK;
}

static int validate_leftward() {
    if (square_row(from_square) != square_row(to_square) ||
        path_blocked(from_square - 1, to_square, -1, nullptr)) {
        return NOT_VALID;
    }
    return slide(DIR_LEFT);
}

static int validate_upward() {
    if ((to_square - from_square) % BOARD_SIDE != 0) {
        log_line("diagonal attempt");
        return NOT_VALID;
    }
    if (path_blocked(from_square - BOARD_SIDE, to_square, -BOARD_SIDE,
                     "found obstacle on chosen path. no-no")) {
        log_line("obstructed path. no will do");
        return NOT_VALID;
    }
    return slide(DIR_UP);
}

static int validate_rightward() {
    if (square_row(from_square) != square_row(to_square)) {
        log_line("diagonal attempt");
        return NOT_VALID;
    }
    log_line("check if path is obstructed");
    if (path_blocked(from_square + 1, to_square, 1,
                     "obstructed path. We are not allowed to jump!")) {
        log_line("no jumps so returning NOT_VALID");
        return NOT_VALID;
    }
    return slide(DIR_RIGHT);
}

static int validate_downward() {
    if ((to_square - from_square) % BOARD_SIDE != 0) {
        log_line("diagonal attempt");
        return NOT_VALID;
    }
    if (path_blocked(from_square + BOARD_SIDE, to_square, BOARD_SIDE, nullptr)) {
        return NOT_VALID;
    }
    return slide(DIR_DOWN);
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
