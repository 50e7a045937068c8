/*
 * Tests opening a saved game to step through it, branching off from it, and listing the saved
 * games. Opening fills the shared history and board and makes the record read-only; take_back and
 * put_back then move through the game while save_record leaves its file as it was. Calling
 * branch_record ends this, and the next save goes to a new file that names its source. Opening or
 * reading a record returns null on success and something else on failure.
 */
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

#include "record/history.h"
#include "record/record_file.h"
#include "record/record_reader.h"
#include "rules/fixture.h"
#include "rules/game_state.h"
#include "rules/move_commit.h"

namespace {

// The Result tag is left out, so that each text can add its own with the moves that go with it.
const char HEADER[] = "[Event \"Stenvarda, two players\"]\n[Date \"2026.12.17\"]\n"
                      "[Time \"07:14:21\"]\n[White \"player\"]\n[Brown \"player\"]\n";

std::string read_file(const std::string &name) {
    std::ifstream file(name, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

void write_file(const std::string &name, const std::string &text) {
    // Does no harm if the folder is already there, so a test can write several records.
    std::filesystem::create_directory(RECORDS_DIR);
    std::ofstream(name, std::ios::binary) << text;
}

const std::string THREE_MOVES =
    std::string(HEADER) + "[Result \"*\"]\n\n1. e7-e9 d11-d10\n2. g7-g9\n*\n";

void move(int from, int to) {
    from_square = from;
    to_square = to;
    commit_move(false);
    // A failed assertion returns from move only, not from the test that called it.
    ASSERT_TRUE(note_move());
}

// Stepping through an opened game saves as a game does, and its file must come out unchanged.
TEST(Replay, AnOpenedGameIsSteppedThroughAndItsFileNeverWritten) {
    TempWorkDir work_dir;
    const std::string name = "games/2026-12-17_07-14-21.txt";
    write_file(name, THREE_MOVES);
    ASSERT_EQ(open_record(name.c_str()), nullptr);
    EXPECT_EQ(history_length, 3);
    EXPECT_EQ(board[28].piece, PIECE_WHITE) << "g9 holds the last move's piece";
    EXPECT_EQ(brown_to_move, 1);
    EXPECT_TRUE(record_read_only());

    ASSERT_TRUE(take_back());
    // Saving must report success although the file stays untouched.
    EXPECT_TRUE(save_record());
    ASSERT_TRUE(take_back());
    EXPECT_TRUE(save_record());
    // The move to g9 was the last one, so it was the first to be taken back.
    EXPECT_EQ(board[28].piece, PIECE_NONE);
    ASSERT_TRUE(put_back());
    EXPECT_TRUE(save_record());
    EXPECT_EQ(read_file(name), THREE_MOVES);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(RECORDS_DIR),
                            std::filesystem::directory_iterator()),
              1);
}

// From the position after 1. e7-e9 d11-d10 taken back to, white plays g7-g8 instead of g7-g9.
TEST(Replay, AMoveFromAReplayedPositionStartsABranchRecord) {
    TempWorkDir work_dir;
    const std::string name = "games/2026-12-17_07-14-21.txt";
    write_file(name, THREE_MOVES);
    ASSERT_EQ(open_record(name.c_str()), nullptr);
    ASSERT_TRUE(take_back());
    // Two half-moves are left in the history here, and they become the beginning of the branch.
    branch_record(RECORD_TWO_PLAYERS, "player", "player");
    // From g7 to g8, one row up: 50 - 11 = 39.
    move(50, 39);
    ASSERT_TRUE(save_record());
    EXPECT_FALSE(record_read_only());
    ASSERT_STRNE(record_name, name.c_str());

    const std::string text = read_file(record_name);
    EXPECT_NE(text.find("[Branch \"games/2026-12-17_07-14-21.txt\"]\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\n1. e7-e9 d11-d10\n2. g7-g8\n*\n"), std::string::npos) << text;
    EXPECT_EQ(read_file(name), THREE_MOVES);

    // The tag is kept when the branch is read back and written again.
    const std::string branch = record_name;
    // Drops the game in memory, so that what is continued below comes from a file.
    new_history();
    ASSERT_EQ(read_record(branch.c_str()), nullptr);
    ASSERT_TRUE(find_unfinished(RECORD_TWO_PLAYERS));
    continue_unfinished();
    move(14, 3); // brown d10-d11
    ASSERT_TRUE(save_record());
    EXPECT_NE(read_file(branch).find("[Branch \"games/2026-12-17_07-14-21.txt\"]\n"),
              std::string::npos);
}

TEST(Replay, TheListIsNewestFirstAndNamesWhatCannotBeRead) {
    TempWorkDir work_dir;
    write_file("games/2026-12-17_07-14-21.txt", THREE_MOVES);
    write_file("games/2026-12-18_09-00-00.txt",
               std::string(HEADER) + "[Result \"*\"]\n\n1. e7-e9\n*\n");
    // The _2 makes it the newer of the two that share a second, so it leads the list although it
    // cannot be read.
    write_file("games/2026-12-18_09-00-00_2.txt", "[Event \"some other game\"]\n\n*\n");
    write_file("games/2026-12-16_10-00-00.txt",
               std::string(HEADER) + "[Result \"1-0\"]\n\n1. e7-e9\n1-0\n");
    // A well-formed record under a wrong name: the name alone keeps it off the list.
    write_file("games/notes.txt", THREE_MOVES);

    const std::vector<RecordListing> listed = list_records();
    ASSERT_EQ(listed.size(), 4u) << "notes.txt is not a record's name";
    EXPECT_EQ(listed[0].path, "games/2026-12-18_09-00-00_2.txt");
    EXPECT_NE(listed[0].why, nullptr);
    EXPECT_EQ(listed[1].path, "games/2026-12-18_09-00-00.txt");
    EXPECT_EQ(listed[1].why, nullptr);
    EXPECT_EQ(listed[1].moves, 1);
    EXPECT_EQ(listed[2].path, "games/2026-12-17_07-14-21.txt");
    EXPECT_EQ(listed[2].moves, 3);
    EXPECT_STREQ(listed[2].header.date, "2026.12.17");
    EXPECT_STREQ(listed[2].header.white, "player");
    EXPECT_EQ(listed[2].result, "*");
    EXPECT_EQ(listed[3].path, "games/2026-12-16_10-00-00.txt");
    EXPECT_NE(listed[3].why, nullptr) << "1-0 is not the result of e7-e9";
    // Listing checks and counts the moves of each file, yet must leave no game behind.
    EXPECT_EQ(history_length, 0);
    // An open that fails must not leave the game read-only.
    EXPECT_NE(open_record(listed[0].path.c_str()), nullptr);
    EXPECT_FALSE(record_read_only());
}

} // namespace
