#include <string>

#include <gtest/gtest.h>

#include "fixture.h"
#include "rules/board.h"
#include "rules/game_state.h"
#include "rules/win.h"

namespace {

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
    game_result = RESULT_DRAW;
    set_text_line(result_line, "stale result");
    EXPECT_EQ(check_win(), expected);
    EXPECT_EQ(game_result, expected);
    EXPECT_STREQ(result_line, result_text(expected));
}

void clear_board() {
    for (Cell &cell : board) {
        cell.piece = PIECE_NONE;
    }
}

struct WinCase {
    const char *name;
    Picture position;
    int result;
};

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

class Win : public ::testing::TestWithParam<WinCase> {};

TEST_P(Win, JudgesThePosition) {
    load_picture(GetParam().position);
    expect_result(GetParam().result);
}

INSTANTIATE_TEST_SUITE_P(Positions, Win, ::testing::ValuesIn(CASES),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(Win, StartingPositionGoesOn) {
    setup_board();
    expect_result(RESULT_NONE);
}

TEST(Win, KingOnAnyCornerWins) {
    for (int corner : CORNER_SQUARES) {
        SCOPED_TRACE(corner);
        clear_board();
        board[corner].piece = PIECE_KING;
        expect_result(RESULT_WHITE_WINS);
    }
}

struct BesideThrone {
    int king;
    int enclosing[3];
};

// The throne side is never looked at, so three brown pieces suffice.
const BesideThrone BESIDE_THRONE[] = {
    {49, {38, 48, 50}},
    {59, {48, 58, 70}},
    {61, {50, 62, 72}},
    {71, {70, 72, 82}},
};

TEST(Win, ThreeBrownBesideTheThroneWin) {
    for (const BesideThrone &beside : BESIDE_THRONE) {
        SCOPED_TRACE(beside.king);
        clear_board();
        board[beside.king].piece = PIECE_KING;
        for (int square : beside.enclosing) {
            board[square].piece = PIECE_BROWN;
        }
        expect_result(RESULT_BROWN_WINS);
        for (int missing : beside.enclosing) {
            SCOPED_TRACE(missing);
            board[missing].piece = PIECE_WHITE;
            expect_result(RESULT_NONE);
            board[missing].piece = PIECE_NONE;
            expect_result(RESULT_NONE);
            board[missing].piece = PIECE_BROWN;
        }
    }
}

} // namespace
