#include <gtest/gtest.h>

#include "play/selection.h"
#include "play_fixture.h"

namespace {

// One pass of the play loop as far as the logic goes: a polled click, then the slide steps.
void play_move(int from, int to) {
    for (int square : {from, to}) {
        aim_at_square(square);
        click_pending = 1;
        handle_pending_click();
    }
    ASSERT_GT(slide_kind, SLIDE_NONE) << from << " to " << to << ": " << event_line;
    run_slide();
    ASSERT_EQ(slide_kind, SLIDE_NONE) << from << " to " << to;
}

// The opening the end-to-end test plays: white closes on brown's 56 from below and above.
TEST(Opening, WhiteCapturesOnTheThirdMove) {
    reset_play_state();
    play_move(70, 67);
    EXPECT_EQ(brown_to_move, 1);
    play_move(104, 102);
    EXPECT_EQ(brown_to_move, 0);
    EXPECT_EQ(brown_taken, 0);
    EXPECT_STREQ(event_line, "");

    play_move(48, 45);
    EXPECT_EQ(board[56].piece, PIECE_NONE);
    EXPECT_EQ(board[45].piece, PIECE_WHITE);
    EXPECT_EQ(board[67].piece, PIECE_WHITE);
    EXPECT_EQ(brown_taken, 1);
    EXPECT_EQ(white_taken, 0);
    EXPECT_STREQ(event_line, "brown piece taken by white");
    EXPECT_EQ(game_result, RESULT_NONE);
    EXPECT_EQ(brown_to_move, 1);
}

} // namespace
