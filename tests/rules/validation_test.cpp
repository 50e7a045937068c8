/*
 * Runs validate_move over a table of positions and moves and checks four things for each: the
 * returned code, slide_direction, the log lines, and that no piece changed. Each case loads its
 * picture, sets the from and to globals and a stale direction, then makes one call. The pictures
 * are shared between cases through pointers. Squares are numbered row by row from the top left,
 * eleven to a row, so 60 is row 5, column 5, both counted from 0.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "fixture.h"
#include "read_log.h"
#include "rules/board.h"
#include "rules/game_state.h"
#include "rules/move_validation.h"

namespace {

// These texts are compared whole with the lines read back, so a change of wording in the
// validation must be matched here. The directions log differently in the cases below: a blocked
// upward move gives one UP_OBSTACLE per piece and then UP_BLOCKED, a move to the right starts with
// CHECK_PATH, and blocked moves left or down log nothing.
const char CHECK_PATH[] = "check if path is obstructed";
const char RIGHT_OBSTACLE[] = "obstructed path. We are not allowed to jump!";
const char NO_JUMPS[] = "no jumps so returning NOT_VALID";
const char UP_OBSTACLE[] = "found obstacle on chosen path. no-no";
const char UP_BLOCKED[] = "obstructed path. no will do";
const char DIAGONAL[] = "diagonal attempt";

// slide_direction before each call; a refused move must leave it alone.
const int STALE_DIRECTION = 77;

// Throne empty, the king beside it; a row with two white pieces in the way.
const Picture THRONE_EMPTY = {
    ". . . . . . . . . . .", //
    ". . . . . . . . . . .", //
    ". . . . . . . . . . .", //
    ". . . . . . . . . . .", //
    ". . . . . B . . . . .", //
    ". . . + . . . . . . .", //
    ". . . . . . . . . . .", //
    ". . . . . . . . . . .", //
    "c . + . + . . . . . .", //
    ". . . . . . . . . . .", //
    ". . . . . . . . . . .", //
};

// The king stands on square 5 with nothing between it and corner 0, so only the corner rule
// decides the move.
const Picture KING_ON_EDGE = {
    ". . . . . B . . . . .", //
    ". . . . . . . . . . .", //
    ". . . . . . . . . . .", //
    ". . . . . . . . . . .", //
    ". . . . . . . . . . .", //
    ". . . . . . . . . . .", //
    ". . . . . . . . . . .", //
    ". . . . . . . . . . .", //
    ". . . . . . . . . . .", //
    ". . . . . . . . . . .", //
    ". . . . . . . . . . .", //
};

// Only reachable by a broken board, but shows that the reserved test comes first.
const Picture BROWN_ON_CORNER = {
    "c . . . . . . . . . .", //
    ". . . . . . . . . . .", //
    ". . . . . . . . . . .", //
    ". . . . . . . . . . .", //
    ". . . . . . . . . . .", //
    ". . . . . B . . . . .", //
    ". . . . . . . . . . .", //
    ". . . . . . . . . . .", //
    ". . . . . . . . . . .", //
    ". . . . . . . . . . .", //
    ". . . . . . . . . . .", //
};

// Each piece at one end of an otherwise empty row or column, clear of the corners.
const Picture ACROSS_THE_BOARD = {
    ". . + . . . . . . . .", //
    ". . . . . . . . . . .", //
    "+ . . . . . . . . . .", //
    ". . . . . . . . . . .", //
    ". . . . . . . . . . .", //
    ". . . . . . . . . . .", //
    ". . . . . . . . . . .", //
    ". . . . . . . . . . .", //
    ". . . . . . . . . . +", //
    ". . . . . . . . . . .", //
    ". . . . . . . . + . .", //
};

// One call to validate_move with everything expected of it. The position is a pointer, so it must
// refer to a picture that outlives the table, as the constants above do.
struct ValidationCase {
    const char *name;
    const Picture *position;
    int from;
    int to;
    int result;
    int direction; // slide_direction afterwards
    // Expected lines in exact order; an empty list means that nothing may be logged.
    std::vector<std::string> log;
};

// Log counts follow from the path. From 104 up to 5 the pieces stand on 82, 71, 60, 49, 38, 16 and
// 5, hence seven obstacle lines before the closing one; from 88 to 94 they stand on 90 and 92,
// hence two. The wrapping cases use neighbouring numbers on different rows: 33 starts row 3 while
// 32 ends row 2, and 87 ends row 7 while 88 starts row 8. From 58 to 62 a white piece passes over
// the throne, 60, where it may not stop.
const ValidationCase CASES[] = {
    {"king_boxed_in_upward",
     &START_POSITION,
     60,
     38,
     NOT_VALID,
     STALE_DIRECTION,
     {UP_OBSTACLE, UP_OBSTACLE, UP_BLOCKED}},
    {"up_legal", &START_POSITION, 104, 93, MOVE_OK, DIR_UP, {}},
    {"up_not_one_column", &START_POSITION, 104, 92, NOT_VALID, STALE_DIRECTION, {DIAGONAL}},
    {"up_every_obstacle_reported",
     &START_POSITION,
     104,
     5,
     NOT_VALID,
     STALE_DIRECTION,
     {UP_OBSTACLE, UP_OBSTACLE, UP_OBSTACLE, UP_OBSTACLE, UP_OBSTACLE, UP_OBSTACLE, UP_OBSTACLE,
      UP_BLOCKED}},
    {"left_legal", &START_POSITION, 3, 1, MOVE_OK, DIR_LEFT, {}},
    {"left_onto_corner", &START_POSITION, 3, 0, NOT_VALID, STALE_DIRECTION, {}},
    {"left_blocked", &START_POSITION, 7, 1, NOT_VALID, STALE_DIRECTION, {}},
    {"left_wraps_into_row_above", &START_POSITION, 33, 32, NOT_VALID, STALE_DIRECTION, {}},
    {"right_legal", &START_POSITION, 7, 9, MOVE_OK, DIR_RIGHT, {CHECK_PATH}},
    {"right_onto_corner", &START_POSITION, 7, 10, NOT_VALID, STALE_DIRECTION, {}},
    {"right_onto_piece",
     &START_POSITION,
     3,
     4,
     NOT_VALID,
     STALE_DIRECTION,
     {CHECK_PATH, RIGHT_OBSTACLE, NO_JUMPS}},
    {"right_wraps_into_row_below", &START_POSITION, 87, 88, NOT_VALID, STALE_DIRECTION, {DIAGONAL}},
    {"right_every_obstacle_reported",
     &THRONE_EMPTY,
     88,
     94,
     NOT_VALID,
     STALE_DIRECTION,
     {CHECK_PATH, RIGHT_OBSTACLE, RIGHT_OBSTACLE, NO_JUMPS}},
    {"down_legal", &START_POSITION, 16, 27, MOVE_OK, DIR_DOWN, {}},
    {"down_blocked", &START_POSITION, 16, 49, NOT_VALID, STALE_DIRECTION, {}},
    {"down_jumps_over_pieces", &START_POSITION, 16, 93, NOT_VALID, STALE_DIRECTION, {}},
    {"down_onto_piece", &START_POSITION, 5, 16, NOT_VALID, STALE_DIRECTION, {}},
    {"down_not_one_column", &START_POSITION, 16, 28, NOT_VALID, STALE_DIRECTION, {DIAGONAL}},
    {"same_square_cancels", &START_POSITION, 3, 3, MOVE_CANCELLED, DIR_NONE, {}},
    {"same_square_cancels_for_king_on_throne",
     &START_POSITION,
     60,
     60,
     MOVE_CANCELLED,
     DIR_NONE,
     {}},
    {"reserved_square_tested_before_same_square",
     &BROWN_ON_CORNER,
     0,
     0,
     NOT_VALID,
     STALE_DIRECTION,
     {}},
    {"white_crosses_empty_throne", &THRONE_EMPTY, 58, 62, MOVE_OK, DIR_RIGHT, {CHECK_PATH}},
    {"white_may_not_stop_on_throne", &THRONE_EMPTY, 58, 60, NOT_VALID, STALE_DIRECTION, {}},
    {"king_back_onto_throne", &THRONE_EMPTY, 49, 60, MOVE_OK, DIR_DOWN, {}},
    {"king_onto_corner_along_edge", &KING_ON_EDGE, 5, 0, MOVE_OK, DIR_LEFT, {}},
    {"right_whole_row", &ACROSS_THE_BOARD, 22, 32, MOVE_OK, DIR_RIGHT, {CHECK_PATH}},
    {"left_whole_row", &ACROSS_THE_BOARD, 98, 88, MOVE_OK, DIR_LEFT, {}},
    {"down_whole_column", &ACROSS_THE_BOARD, 2, 112, MOVE_OK, DIR_DOWN, {}},
    {"up_whole_column", &ACROSS_THE_BOARD, 118, 8, MOVE_OK, DIR_UP, {}},
};

class Validation : public ::testing::TestWithParam<ValidationCase> {};

TEST_P(Validation, ResultDirectionAndLog) {
    const ValidationCase &test = GetParam();
    // Comes before the call so that the log starts out absent and holds only the lines of this
    // case.
    TempWorkDir work_dir;
    load_picture(*test.position);
    // Taken after loading and compared at the end, to show that judging a move does not play it,
    // whether it is accepted or refused.
    const auto before = board_pieces();
    from_square = test.from;
    to_square = test.to;
    // Set to a value that no accepted or cancelled case expects, so a refusal that writes the
    // direction is noticed.
    slide_direction = STALE_DIRECTION;

    EXPECT_EQ(validate_move(), test.result);
    EXPECT_EQ(slide_direction, test.direction);
    EXPECT_EQ(read_log(), test.log);
    EXPECT_EQ(board_pieces(), before);
}

// The case name becomes part of the test name, so names must be unique and use only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, Validation, ::testing::ValuesIn(CASES),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
