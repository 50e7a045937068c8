#include "play/computer_turn.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "display/display.h"
#include "engine/search.h"
#include "play_fixture.h"
#include "record/record_file.h"
#include "rules/fixture.h"

namespace {

long long fake_now = 0;
long long fake_clock() {
    return fake_now;
}

// The board in the picture with `brown` to move, in a game against the computer on `side`.
class ComputerTurn : public ::testing::Test {
  protected:
    void start(const Picture &picture, int brown, int side, int level) {
        reset_play_state();
        load_picture(picture);
        brown_to_move = brown;
        pace_clock = fake_clock;
        fake_now = 0;
        set_text_line(turn_line, "");
        start_computer_game(side, level);
    }
    void TearDown() override {
        end_computer_game();
        pace_clock = saved_clock;
    }
    // Passes of the play loop until the search has handed its move over, for at most 10 s.
    static void run_until_selected() {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (piece_selected == 0 && std::chrono::steady_clock::now() < deadline) {
            run_computer_turn();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    TempWorkDir work_dir;
    long long (*saved_clock)() = pace_clock;
};

// The king one step from the top-left corner.
const Picture KING_BY_THE_CORNER = {
    ". B . . . . . . . . .", ". . . . . . . . . . .", ". . . . . . . . . . .",
    ". . . . . . . . . . .", ". . . . . . . . . . .", ". . . . . . . . . . .",
    ". . . . . . . . . . .", ". . . . . . . . . . .", ". . . . . . . . . . .",
    ". . . . . . . . . . .", ". . . . c c c . . . .",
};

TEST_F(ComputerTurn, ThinksWithTheBoardClosedThenSelectsAndGlidesLikeAPlayer) {
    start(KING_BY_THE_CORNER, 0, 0, LEVEL_EASY);
    run_computer_turn();
    EXPECT_EQ(board_open_to_player(), 0);
    EXPECT_STREQ(turn_line, "white is thinking");

    run_until_selected();
    ASSERT_EQ(piece_selected, 1);
    EXPECT_EQ(from_square, 1);
    EXPECT_STREQ(event_line, "selected the white king");
    EXPECT_EQ((highlight_x - BOARD_LEFT) / SQUARE_PIXELS, 1) << "the outline on the king";
    EXPECT_EQ((highlight_y - BOARD_TOP) / SQUARE_PIXELS, 0);
    EXPECT_EQ(board_open_to_player(), 0);

    // The selection shows for its time on the pace's clock, then the glide starts.
    fake_now = COMPUTER_SELECTION_MICROSECONDS - 1;
    run_computer_turn();
    EXPECT_EQ(slide_kind, SLIDE_NONE);
    fake_now = COMPUTER_SELECTION_MICROSECONDS;
    run_computer_turn();
    EXPECT_EQ(slide_kind, SLIDE_KING);
    EXPECT_EQ(to_square, 0);
    EXPECT_EQ(highlight_x, 0);
    run_slide();
    EXPECT_EQ(game_result, RESULT_WHITE_WINS);
    run_computer_turn();
    EXPECT_EQ(board[0].piece, PIECE_KING);
}

TEST_F(ComputerTurn, ThePlayersTurnLeavesTheBoardOpenAndStartsNoSearch) {
    start(KING_BY_THE_CORNER, 1, 0, LEVEL_EASY);
    run_computer_turn();
    EXPECT_EQ(board_open_to_player(), 1);
    EXPECT_STREQ(turn_line, "");
    EXPECT_EQ(piece_selected, 0);
}

// Brown's one piece is boxed in by the corner and two white pieces.
const Picture BROWN_BOXED_IN = {
    ". c + . . . . . . . .", ". + . . . . . . . . .", ". . . . . . . . . . .",
    ". . . . . . . . . . .", ". . . . . . . . . . .", ". . . . . B . . . . .",
    ". . . . . . . . . . .", ". . . . . . . . . . .", ". . . . . . . . . . .",
    ". . . . . . . . . . .", ". . . . . . . . . . .",
};

TEST_F(ComputerTurn, ASideWithNoMoveSaysSoAndTheBoardStaysClosed) {
    for (int side : {0, 1}) {
        SCOPED_TRACE(side == 1 ? "the computer is stuck" : "the player is stuck");
        start(BROWN_BOXED_IN, 1, side, LEVEL_HARD);
        run_computer_turn();
        EXPECT_STREQ(event_line, "brown has no legal move");
        EXPECT_STREQ(turn_line, "") << "no search runs";
        EXPECT_EQ(board_open_to_player(), 0);
        end_computer_game();
    }
}

TEST_F(ComputerTurn, EndingTheGameInTheMiddleOfASearchOpensTheBoard) {
    start(KING_BY_THE_CORNER, 1, 1, LEVEL_HARD);
    run_computer_turn();
    ASSERT_EQ(board_open_to_player(), 0);
    end_computer_game();
    EXPECT_EQ(board_open_to_player(), 1);
    EXPECT_EQ(computer_side, COMPUTER_NONE);
}

// A take-back or put-back while the computer thinks: the search stops, the turn is looked at
// afresh, and a later search starts cleanly on the board as it now stands. The opening keeps
// hard thinking for seconds; should it still have chosen and selected a piece, the jump clears
// the selection, as the game's take-back does.
TEST_F(ComputerTurn, AJumpWhileThinkingStopsTheSearchAndLooksAgain) {
    const auto jump = [](int brown) {
        brown_to_move = brown;
        piece_selected = 0;
        restart_computer_turn();
    };
    start(START_POSITION, 1, 1, LEVEL_HARD);
    run_computer_turn();
    ASSERT_STREQ(turn_line, "brown is thinking");

    jump(0);
    set_text_line(turn_line, "white's turn");
    run_computer_turn();
    EXPECT_EQ(board_open_to_player(), 1);
    EXPECT_STREQ(turn_line, "white's turn");
    EXPECT_EQ(piece_selected, 0);

    jump(1);
    run_computer_turn();
    EXPECT_EQ(board_open_to_player(), 0);
    EXPECT_STREQ(turn_line, "brown is thinking");
}

} // namespace

// Passes of the play loop until the event line names a hint, for at most 10 s.
void run_until_hint() {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::string(event_line).rfind("hint: ", 0) != 0 &&
           std::chrono::steady_clock::now() < deadline) {
        run_computer_turn();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

// The king at b11 wins by stepping into a corner of the clear top row; that is the hint, for white
// at one screen and for the player against the computer, and the record counts it.
TEST_F(ComputerTurn, AHintNamesTheWinningMoveAndIsCounted) {
    for (const int computer : {COMPUTER_NONE, 1}) {
        SCOPED_TRACE(computer == COMPUTER_NONE ? "two players" : "against the computer");
        // A new record starts from the starting position; the test's board comes after it.
        start_record(RECORD_TWO_PLAYERS, "player", "player");
        start(KING_BY_THE_CORNER, 0, 1, LEVEL_EASY);
        if (computer == COMPUTER_NONE) {
            end_computer_game();
        }
        request_hint();
        run_until_hint();
        EXPECT_TRUE(std::string(event_line) == "hint: b11-a11" ||
                    std::string(event_line) == "hint: b11-k11")
            << event_line;
        EXPECT_EQ(board[1].piece, PIECE_KING) << "a hint moves nothing";
        EXPECT_EQ(board_open_to_player(), 1);
        EXPECT_NE(record_text().find("[Hints \"1\"]\n"), std::string::npos) << record_text();
        end_computer_game();
    }
}

// On the computer's turn F1 gives nothing away, and counts nothing.
TEST_F(ComputerTurn, NoHintOnTheComputersTurn) {
    start_record(RECORD_COMPUTER, "computer (normal)", "player");
    start(KING_BY_THE_CORNER, 0, 0, LEVEL_NORMAL);
    run_computer_turn();
    request_hint();
    run_until_selected();
    EXPECT_EQ(from_square, 1);
    EXPECT_STREQ(event_line, "selected the white king");
    EXPECT_EQ(record_text().find("Hints"), std::string::npos);
}
