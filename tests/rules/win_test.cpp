/*
 * Checks how check_win judges a position: the king on a corner wins for white, the king enclosed
 * by brown wins for brown, anything else here leaves the game open. Positions come from a table of
 * pictures or are built square by square on the global board. They all go through expect_result,
 * which first puts stale values in the result globals and then compares the return value,
 * game_result and result_line. Squares are numbered row by row, eleven to a row, so the neighbours
 * of a square lie 1 and 11 away.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "fixture.h"
#include "rules/board.h"
#include "rules/game_state.h"
#include "rules/win.h"

namespace {

// Gives the exact line expected for a win. Other codes, such as RESULT_NONE, expect an empty line,
// so an open game must also wipe the old text.
const char *result_text(int result) {
    switch (result) {
    case RESULT_WHITE_WINS:
        return "WHITE wins the game";
    case RESULT_BROWN_WINS:
        return "BROWN wins the game";
    }
    return "";
}

// Judges the board from stale state, as after a long game.
void expect_result(int expected) {
    // No case expects a draw, so leaving this value in place fails the check even when the game
    // goes on.
    game_result = RESULT_DRAW;
    set_text_line(result_line, "stale result");
    EXPECT_EQ(check_win(), expected);
    EXPECT_EQ(game_result, expected);
    EXPECT_STREQ(result_line, result_text(expected));
}

// Empties the pieces only; the other fields of each cell keep their values.
void clear_board() {
    for (Cell &cell : board) {
        cell.piece = PIECE_NONE;
    }
}

// Holds its picture by value, since each position is used by one case only.
struct WinCase {
    const char *name;
    Picture position;
    int result;
};

// The enclosed positions come with near misses that differ in one neighbour. With the king on 60,
// brown on 49, 59, 61 and 71 wins, while a white piece or a gap on 71 does not. The edge cases
// guard against wrapped neighbours: a king on 33 has brown on 22, 34 and 44, and also on 32, which
// is 33 - 1 but lies at the far end of the row above. On the right edge, 43 + 1 gives 44 in the
// same way. In the last case the king on corner 120 has brown on both neighbours, 109 and 119, and
// white still wins.
const WinCase CASES[] = {
    {"throne_enclosed_by_four",
     {
         ". . . . . . . . . . .", //
         ". . . . . . . . . . .", //
         ". . . . . . . . . . .", //
         ". . . . . . . . . . .", //
         ". . . . . c . . . . .", //
         ". . . . c B c . . . .", //
         ". . . . . c . . . . .", //
         ". . . . . . . . . . .", //
         ". . . . . . . . . . .", //
         ". . . . . . . . . . .", //
         ". . . . . . . . . . .", //
     },
     RESULT_BROWN_WINS},
    {"throne_with_one_white",
     {
         ". . . . . . . . . . .", //
         ". . . . . . . . . . .", //
         ". . . . . . . . . . .", //
         ". . . . . . . . . . .", //
         ". . . . . c . . . . .", //
         ". . . . c B c . . . .", //
         ". . . . . + . . . . .", //
         ". . . . . . . . . . .", //
         ". . . . . . . . . . .", //
         ". . . . . . . . . . .", //
         ". . . . . . . . . . .", //
     },
     RESULT_NONE},
    {"throne_with_one_empty",
     {
         ". . . . . . . . . . .", //
         ". . . . . . . . . . .", //
         ". . . . . . . . . . .", //
         ". . . . . . . . . . .", //
         ". . . . . c . . . . .", //
         ". . . . c B c . . . .", //
         ". . . . . . . . . . .", //
         ". . . . . . . . . . .", //
         ". . . . . . . . . . .", //
         ". . . . . . . . . . .", //
         ". . . . . . . . . . .", //
     },
     RESULT_NONE},
    {"open_square_enclosed_by_four",
     {
         ". . . . . . . . . . .", //
         ". . . . . . . . . . .", //
         ". . . c . . . . . . .", //
         ". . c B c . . . . . .", //
         ". . . c . . . . . . .", //
         ". . . . . . . . . . .", //
         ". . . . . . . . . . .", //
         ". . . . . . . . . . .", //
         ". . . . . . . . . . .", //
         ". . . . . . . . . . .", //
         ". . . . . . . . . . .", //
     },
     RESULT_BROWN_WINS},
    {"open_square_with_one_white",
     {
         ". . . . . . . . . . .", //
         ". . . . . . . . . . .", //
         ". . . c . . . . . . .", //
         ". . c B + . . . . . .", //
         ". . . c . . . . . . .", //
         ". . . . . . . . . . .", //
         ". . . . . . . . . . .", //
         ". . . . . . . . . . .", //
         ". . . . . . . . . . .", //
         ". . . . . . . . . . .", //
         ". . . . . . . . . . .", //
     },
     RESULT_NONE},
    {"second_ring_enclosed_from_the_edge",
     {
         ". c . . . . . . . . .", //
         "c B c . . . . . . . .", //
         ". c . . . . . . . . .", //
         ". . . . . . . . . . .", //
         ". . . . . . . . . . .", //
         ". . . . . . . . . . .", //
         ". . . . . . . . . . .", //
         ". . . . . . . . . . .", //
         ". . . . . . . . . . .", //
         ". . . . . . . . . . .", //
         ". . . . . . . . . . .", //
     },
     RESULT_BROWN_WINS},
    {"top_edge_never_taken",
     {
         ". . . . c B c . . . .", //
         ". . . . . c . . . . .", //
         ". . . . . . . . . . .", //
         ". . . . . . . . . . .", //
         ". . . . . . . . . . .", //
         ". . . . . . . . . . .", //
         ". . . . . . . . . . .", //
         ". . . . . . . . . . .", //
         ". . . . . . . . . . .", //
         ". . . . . . . . . . .", //
         ". . . . . . . . . . .", //
     },
     RESULT_NONE},
    // 32 ends the row above: counted as the king's left, it would close a wrapped ring.
    {"left_edge_never_taken",
     {
         ". . . . . . . . . . .", //
         ". . . . . . . . . . .", //
         "c . . . . . . . . . c", //
         "B c . . . . . . . . .", //
         "c . . . . . . . . . .", //
         ". . . . . . . . . . .", //
         ". . . . . . . . . . .", //
         ". . . . . . . . . . .", //
         ". . . . . . . . . . .", //
         ". . . . . . . . . . .", //
         ". . . . . . . . . . .", //
     },
     RESULT_NONE},
    {"right_edge_never_taken",
     {
         ". . . . . . . . . . .", //
         ". . . . . . . . . . .", //
         ". . . . . . . . . . c", //
         ". . . . . . . . . c B", //
         "c . . . . . . . . . c", //
         ". . . . . . . . . . .", //
         ". . . . . . . . . . .", //
         ". . . . . . . . . . .", //
         ". . . . . . . . . . .", //
         ". . . . . . . . . . .", //
         ". . . . . . . . . . .", //
     },
     RESULT_NONE},
    {"corner_beats_enclosure",
     {
         ". . . . . . . . . . .", //
         ". . . . . . . . . . .", //
         ". . . . . . . . . . .", //
         ". . . . . . . . . . .", //
         ". . . . . . . . . . .", //
         ". . . . . . . . . . .", //
         ". . . . . . . . . . .", //
         ". . . . . . . . . . .", //
         ". . . . . . . . . . .", //
         ". . . . . . . . . . c", //
         ". . . . . . . . . c B", //
     },
     RESULT_WHITE_WINS},
};

// The table cases are registered as Positions/Win, so the plain tests further down can use the
// name Win without a clash.
class Win : public ::testing::TestWithParam<WinCase> {};

// The picture overwrites every piece, so nothing from an earlier test has to be cleared first.
TEST_P(Win, JudgesThePosition) {
    load_picture(GetParam().position);
    expect_result(GetParam().result);
}

// Test names are built from the case names, which must therefore be unique and free of spaces and
// punctuation other than underscores.
INSTANTIATE_TEST_SUITE_P(Positions, Win, ::testing::ValuesIn(CASES),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(Win, StartingPositionGoesOn) {
    // Uses the game's own setup rather than START_POSITION, so this also covers the board a real
    // game begins with.
    setup_board();
    expect_result(RESULT_NONE);
}

TEST(Win, KingOnAnyCornerWins) {
    for (int corner : CORNER_SQUARES) {
        SCOPED_TRACE(corner);
        // Removes the king left by the previous corner; otherwise two kings would stand on the
        // board from the second pass on.
        clear_board();
        board[corner].piece = PIECE_KING;
        expect_result(RESULT_WHITE_WINS);
    }
}

// On a square beside the throne the king is lost to brown on its three other sides; the throne
// side is never looked at.
TEST(Win, ThreeBrownBesideTheThroneWin) {
    // Offsets to the squares above, left, right and below. They serve twice: to place the king
    // beside the throne, and then to find the king's own neighbours.
    const int steps[] = {-BOARD_SIDE, -1, 1, BOARD_SIDE};
    for (int towards_king : steps) {
        const int king = THRONE + towards_king;
        SCOPED_TRACE(king);
        std::vector<int> enclosing;
        for (int step : steps) {
            // Leaves out the throne, which keeps three squares. For the king on 60 - 11 = 49 the
            // neighbours are 38, 48, 50 and 60, so 38, 48 and 50 are collected.
            if (king + step != THRONE) {
                enclosing.push_back(king + step);
            }
        }
        // Also empties the throne, so brown has to win with no piece on the king's fourth side.
        clear_board();
        board[king].piece = PIECE_KING;
        for (int square : enclosing) {
            board[square].piece = PIECE_BROWN;
        }
        expect_result(RESULT_BROWN_WINS);
        // Breaks the ring at one square at a time, first with a white piece and then with a gap;
        // either must keep the game open. That makes six open positions for each place of the
        // king.
        for (int missing : enclosing) {
            SCOPED_TRACE(missing);
            board[missing].piece = PIECE_WHITE;
            expect_result(RESULT_NONE);
            board[missing].piece = PIECE_NONE;
            expect_result(RESULT_NONE);
            // Closes the ring again, so that the next pass has exactly one square that is not
            // brown.
            board[missing].piece = PIECE_BROWN;
        }
    }
}

} // namespace
