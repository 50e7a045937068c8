/*
 * Checks taking moves back and putting them again, through the record keys, while a game is
 * played, won, opened from a file or impossible to save. Moves are made with clicks and a glide;
 * finish_move then adds the committed move to the history and the saved record. Keys are queued
 * first and acted on separately, so a key pressed during a glide can wait for the commit. After
 * each step the tests compare the board, the message lines and the text of the file named by
 * record_name.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include "play/selection.h"
#include "play/takeback.h"
#include "play_fixture.h"
#include "record/history.h"
#include "record/record_file.h"
#include "record/record_fixture.h"
#include "record/record_reader.h"
#include "rules/fixture.h"

namespace {

// 70 is e5, a white piece that may go to b5 (67) in the opening.
constexpr int E5 = 70;
constexpr int B5 = 67;

// Gives an empty string when the file cannot be opened, which is how a test sees that no record
// has been written.
std::string saved_record() {
    std::ifstream file(record_name);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// The play state and the record live in globals that all tests share, so each test starts from a
// fresh game of two players with a record of its own.
class TakeBack : public testing::Test {
  protected:
    void SetUp() override {
        game_players = TWO_PLAYER_GAME;
        forget_record_keys();
        reset_play_state();
        set_text_line(notice_line, "");
        start_record(RECORD_TWO_PLAYERS, "player", "player");
    }

    // The test against the computer changes game_players, and this keeps the change from reaching
    // tests that run later.
    void TearDown() override { game_players = TWO_PLAYER_GAME; }

    // Select, click the destination and glide there, as the play screen does.
    static void start_move(int from, int to) {
        aim_at_square(from);
        handle_click();
        aim_at_square(to);
        handle_click();
        // Fails when the move was refused. The assertion leaves only this helper, so the calling
        // test goes on after it.
        ASSERT_NE(slide_kind, SLIDE_NONE);
    }

    // The slide has to end first, because its last step commits the move that
    // record_committed_move then stores.
    static void finish_move() {
        run_slide();
        record_committed_move();
    }

    // Acts at once only when no slide is running; otherwise the key stays queued until
    // act_on_record_keys is called after the commit.
    static void press(int action) {
        queue_record_key(action);
        act_on_record_keys();
    }

    TempWorkDir workdir_;
};

TEST_F(TakeBack, AKeyDuringAGlideActsOnceTheMoveIsCommittedAndTheRecordFollows) {
    start_move(E5, B5);
    press(RECORD_KEY_TAKE_BACK);
    EXPECT_EQ(board[E5].piece, PIECE_WHITE) << "the glide is not cut short";
    EXPECT_EQ(history_length, 0);

    finish_move();
    EXPECT_NE(saved_record().find("1. e5-b5\n"), std::string::npos) << saved_record();
    // No new key is pressed here: the one queued during the glide takes effect now.
    act_on_record_keys();
    EXPECT_EQ(board[E5].piece, PIECE_WHITE);
    EXPECT_EQ(board[B5].piece, PIECE_NONE);
    EXPECT_EQ(brown_to_move, 0);
    EXPECT_STREQ(event_line, "move taken back");
    // Taking back also rewrites the saved record, so the file does not keep a move that is no
    // longer in the game.
    EXPECT_EQ(saved_record().find("e5-b5"), std::string::npos) << saved_record();

    press(RECORD_KEY_PUT_BACK);
    EXPECT_EQ(board[B5].piece, PIECE_WHITE);
    EXPECT_EQ(brown_to_move, 1);
    EXPECT_STREQ(event_line, "move put back");
    EXPECT_NE(saved_record().find("1. e5-b5\n"), std::string::npos) << saved_record();
}

TEST_F(TakeBack, AWonGameTakenBackGoesOnAndTheSelectionGoes) {
    std::mt19937 random(18);
    // Random games are played until one is won. One that reaches 400 plies or runs out of moves
    // without a result is given up and a new record started.
    while (game_result == RESULT_NONE) {
        start_record(RECORD_TWO_PLAYERS, "player", "player");
        while (history_length < 400 && play_random_move(random)) {
        }
    }
    const int result = game_result;
    const int plies = history_length;
    // A selection is planted by hand, since the random moves leave none for the key to clear.
    piece_selected = 1;
    selected_kind = SLIDE_BROWN;
    highlight_x = 100;
    highlight_y = 100;

    press(RECORD_KEY_TAKE_BACK);
    EXPECT_EQ(game_result, RESULT_NONE);
    EXPECT_STREQ(result_line, "");
    EXPECT_EQ(history_length, plies - 1);
    EXPECT_EQ(piece_selected, 0);
    EXPECT_EQ(selected_kind, SLIDE_NONE);
    EXPECT_EQ(highlight_x, 0);
    EXPECT_NE(saved_record().find("\n*\n"), std::string::npos) << "the game is unfinished again";

    press(RECORD_KEY_PUT_BACK);
    EXPECT_EQ(game_result, result);
    EXPECT_EQ(history_length, plies);
}

TEST_F(TakeBack, AgainstTheComputerTheReplyGoesAndComesWithThePlayersMove) {
    game_players = {RECORD_COMPUTER, "player", "computer", false};
    std::mt19937 random(5);
    // White, brown and white have moved, so the computer's reply to the last move is still open.
    for (int ply = 0; ply < 3; ++ply) {
        ASSERT_TRUE(play_random_move(random));
    }
    // White's second move, then its first with brown's reply; put back, the reply comes too.
    const int expected_lengths[] = {2, 0, 2, 3};
    const int keys[] = {RECORD_KEY_TAKE_BACK, RECORD_KEY_TAKE_BACK, RECORD_KEY_PUT_BACK,
                        RECORD_KEY_PUT_BACK};
    // The lengths go from 3 to 2, to 0, back to 2 and to 3. The first key takes one ply because
    // brown has not replied yet; the second takes a reply and the move before it.
    for (int i = 0; i < 4; ++i) {
        press(keys[i]);
        EXPECT_EQ(history_length, expected_lengths[i]) << "key " << i;
    }
    EXPECT_EQ(brown_to_move, 1);
}

TEST_F(TakeBack, NothingToTakeBackOrPutBackIsSaid) {
    press(RECORD_KEY_TAKE_BACK);
    EXPECT_STREQ(event_line, "no move to take back");
    press(RECORD_KEY_PUT_BACK);
    EXPECT_STREQ(event_line, "no move to put back");
    EXPECT_EQ(board[E5].piece, PIECE_WHITE);
}

// An opened game: Home and End go to its start and end, its file is left alone, and brown's
// d11-d9 in place of d11-d10 starts a record of its own.
TEST_F(TakeBack, HomeAndEndStepThroughAnOpenedGameAndAMoveThereBranches) {
    // One column apart by rows of 11 squares: 3, 14 and 25.
    constexpr int D11 = 3, D10 = 14, D9 = 25;
    start_move(E5, B5);
    finish_move();
    start_move(D11, D10);
    finish_move();
    // Name and text are copied before the game is opened, because record_name no longer leads to
    // this file afterwards.
    const std::string opened = record_name;
    const std::string text = saved_record();
    ASSERT_EQ(open_record(opened.c_str()), nullptr);

    press(RECORD_KEY_TO_START);
    EXPECT_EQ(history_length, 0);
    EXPECT_EQ(board[E5].piece, PIECE_WHITE);
    EXPECT_EQ(board[D11].piece, PIECE_BROWN);
    press(RECORD_KEY_TO_END);
    EXPECT_EQ(history_length, 2);
    EXPECT_EQ(board[D10].piece, PIECE_BROWN);
    EXPECT_EQ(board[B5].piece, PIECE_WHITE);
    // Leaves white's e5-b5 in place and brown to move, the position in which the other move is
    // tried.
    press(RECORD_KEY_TAKE_BACK);
    EXPECT_EQ(saved_record(), "") << "no record is written while the game is looked through";

    start_move(D11, D9);
    finish_move();
    ASSERT_NE(record_name, opened);
    EXPECT_NE(saved_record().find("[Branch \"" + opened + "\"]\n"), std::string::npos)
        << saved_record();
    // The new record holds the shared first move as well as the new one, so it can be read without
    // the file it branched from.
    EXPECT_NE(saved_record().find("\n1. e5-b5 d11-d9\n*\n"), std::string::npos) << saved_record();
    std::ifstream file(opened);
    std::stringstream still;
    still << file.rdbuf();
    EXPECT_EQ(still.str(), text);
}

// The notice stays while saves fail and goes once one works again.
TEST_F(TakeBack, ARecordThatCannotBeWrittenIsNoticedAndPlayGoesOn) {
    std::filesystem::remove_all(RECORDS_DIR);
    // With a plain file under the directory's name, the directory cannot be made and the save
    // fails. The temporary stream closes at the end of the statement, so the file is there before
    // the move.
    std::ofstream(RECORDS_DIR) << "a file in the way\n";
    start_move(E5, B5);
    finish_move();
    EXPECT_STREQ(notice_line, NOT_SAVED_NOTICE);
    EXPECT_EQ(board[B5].piece, PIECE_WHITE);

    std::filesystem::remove(RECORDS_DIR);
    // Taking back saves the record too, and this successful save is what clears the notice.
    press(RECORD_KEY_TAKE_BACK);
    EXPECT_STREQ(notice_line, "");
    EXPECT_EQ(board[E5].piece, PIECE_WHITE);
}

} // namespace
