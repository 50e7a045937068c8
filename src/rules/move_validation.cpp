#include "move_validation.h"

#include <cstdlib>

#include "board.h"
#include "game_state.h"
#include "log.h"

int refusal_reason = REFUSAL_NONE;

namespace {
// One direction of travel with its log lines, each null where that direction says nothing. The
// lines are uneven across directions on purpose: only the upward and rightward paths report what
// they find.
struct Way {
    int direction;
    int step;
    const char *diagonal_line;
    const char *check_line;
    const char *obstacle_line; // once per occupied square on the path
    const char *blocked_line;
};
} // namespace

static constexpr const char *DIAGONAL = "diagonal attempt";

static const Way LEFTWARD = {DIR_LEFT, -1, nullptr, nullptr, nullptr, nullptr};
static const Way UPWARD = {DIR_UP,
                           -BOARD_SIDE,
                           DIAGONAL,
                           nullptr,
                           "found obstacle on chosen path. no-no",
                           "obstructed path. no will do"};
static const Way RIGHTWARD = {DIR_RIGHT,
                              1,
                              DIAGONAL,
                              "check if path is obstructed",
                              "obstructed path. We are not allowed to jump!",
                              "no jumps so returning NOT_VALID"};
static const Way DOWNWARD = {DIR_DOWN, BOARD_SIDE, DIAGONAL, nullptr, nullptr, nullptr};

static void say(bool speak, const char *line) {
    if (speak && line != nullptr) {
        log_line(line);
    }
}

static bool is_reserved_square(int square) {
    return is_corner_square(square) || square == THRONE;
}

static bool reserved_for_king(int from, int to) {
    return is_reserved_square(to) && board[from].piece != PIECE_KING;
}

// A sideways difference may still reach into the next row; the others must keep to a column.
static const Way &way_toward(int from, int to) {
    const int diff = to - from;
    if (diff >= -(BOARD_SIDE - 1) && diff <= -1) {
        return LEFTWARD;
    }
    if (diff <= -BOARD_SIDE) {
        return UPWARD;
    }
    if (diff <= BOARD_SIDE - 1) {
        return RIGHTWARD;
    }
    return DOWNWARD;
}

// Examines every square after `from` up to `to`, both ends included, without stopping at the
// first obstacle, so that each one is logged.
static bool path_blocked(const Way &way, int from, int to, bool speak) {
    bool blocked = false;
    for (int square = from + way.step; way.step > 0 ? square <= to : square >= to;
         square += way.step) {
        if (board[square].piece != PIECE_NONE) {
            say(speak, way.obstacle_line);
            blocked = true;
        }
    }
    return blocked;
}

static int judge(const Way &way, int from, int to, bool speak) {
    const bool straight = std::abs(way.step) == 1 ? square_row(from) == square_row(to)
                                                  : (to - from) % BOARD_SIDE == 0;
    if (!straight) {
        say(speak, way.diagonal_line);
        return REFUSAL_NOT_STRAIGHT;
    }
    say(speak, way.check_line);
    if (path_blocked(way, from, to, speak)) {
        say(speak, way.blocked_line);
        return REFUSAL_BLOCKED;
    }
    return REFUSAL_NONE;
}

int validate_move() {
    if (reserved_for_king(from_square, to_square)) {
        refusal_reason = REFUSAL_RESERVED;
        return NOT_VALID;
    }
    if (to_square == from_square) {
        slide_direction = DIR_NONE;
        return MOVE_CANCELLED;
    }
    const Way &way = way_toward(from_square, to_square);
    const int refusal = judge(way, from_square, to_square, true);
    if (refusal != REFUSAL_NONE) {
        refusal_reason = refusal;
        return NOT_VALID;
    }
    slide_direction = way.direction;
    return MOVE_OK;
}

bool move_allowed(int from, int to) {
    return from != to && !reserved_for_king(from, to) &&
           judge(way_toward(from, to), from, to, false) == REFUSAL_NONE;
}
