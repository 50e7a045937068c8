/*
 * Checks the game record on disk: its text, its name, reading it back, and what happens when it
 * cannot be written. Games are started with start_record, played by committing moves straight into
 * the history, and written with save_record. Reading goes into an emptied history, so what is
 * compared comes from the file. The failure tests put a file, a link, a read-only directory or a
 * full file system in the way and check that a failed save leaves the earlier record whole and the
 * game in memory intact. Each test works in its own temporary directory.
 */
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "read_log.h"
#include "record/history.h"
#include "record/record_file.h"
#include "record/record_reader.h"
#include "record_fixture.h"
#include "rules/fixture.h"
#include "rules/game_state.h"
#include "rules/move_commit.h"

namespace {

namespace fs = std::filesystem;

// Reads the bytes unchanged; a file that cannot be opened gives an empty string.
std::string read_file(const std::string &name) {
    std::ifstream file(name, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Bare names in no fixed order. A missing directory throws, so call it only once the directory
// exists.
std::vector<std::string> files_in(const char *directory) {
    std::vector<std::string> names;
    for (const fs::directory_entry &entry : fs::directory_iterator(directory)) {
        names.push_back(entry.path().filename().string());
    }
    return names;
}

// Equal, but for a digit wherever the pattern has #.
bool matches(const std::string &text, const std::string &pattern) {
    // With equal lengths the loop can use one index for both strings, and text left over at the
    // end cannot go unnoticed.
    if (text.size() != pattern.size()) {
        return false;
    }
    for (size_t i = 0; i < text.size(); ++i) {
        const bool digit = text[i] >= '0' && text[i] <= '9';
        // A # in the pattern asks for a digit; any other character must be the same in both.
        if (pattern[i] == '#' ? !digit : text[i] != pattern[i]) {
            return false;
        }
    }
    return true;
}

// Commits without clicks or a slide. The move must be noted after the commit, so that the history
// gets its captures and result.
void move(int from, int to) {
    from_square = from;
    to_square = to;
    commit_move(false);
    ASSERT_TRUE(note_move());
}

// The moves as text, so that two games can be compared by their course and not just by their last
// position.
std::vector<std::string> move_texts() {
    std::vector<std::string> texts;
    for (int ply = 0; ply < history_length; ++ply) {
        char text[MOVE_TEXT_SIZE];
        format_move(history_moves[ply], text);
        texts.push_back(text);
    }
    return texts;
}

TEST(RecordFile, HoldsTheTagsThenNumberedMoves) {
    TempWorkDir work_dir;
    start_record(RECORD_COMPUTER, "player", "computer, strength 2");
    move(48, 26); // white e7-e9
    move(3, 14);  // brown d11-d10
    move(50, 28); // white g7-g9
    ASSERT_TRUE(save_record());

    const std::vector<std::string> names = files_in(RECORDS_DIR);
    ASSERT_EQ(names.size(), 1u) << "no part file is left behind";
    EXPECT_TRUE(matches(names[0], "####-##-##_##-##-##.txt")) << names[0];
    EXPECT_EQ(std::string(RECORDS_DIR) + "/" + names[0], record_name);
    const std::string text = read_file(record_name);
    // Date and time are matched by shape only, since they depend on when the test runs. Three
    // plies give one full numbered line and one with white's move alone, and * stands for an
    // unfinished game.
    EXPECT_TRUE(matches(text, "[Event \"Stenvarda, against the computer\"]\n"
                              "[Date \"####.##.##\"]\n"
                              "[Time \"##:##:##\"]\n"
                              "[White \"player\"]\n"
                              "[Brown \"computer, strength 2\"]\n"
                              "[Result \"*\"]\n"
                              "\n"
                              "1. e7-e9 d11-d10\n"
                              "2. g7-g9\n"
                              "*\n"))
        << text;
}

// Even games are for two players and odd ones against the computer. All records stay in one
// directory, so later games are looked up among those of earlier ones.
TEST(RecordFile, RandomGamesReadBackAsTheyWerePlayed) {
    TempWorkDir work_dir;
    std::mt19937 random(2026);
    int won = 0;
    int unfinished = 0;
    for (int game = 0; game < 30; ++game) {
        SCOPED_TRACE(testing::Message() << "game " << game);
        const int kind = game % 2 == 0 ? RECORD_TWO_PLAYERS : RECORD_COMPUTER;
        start_record(kind, "player", "player");
        // Between 10 and 309 plies, so that some games are cut off unfinished and others have time
        // to be won.
        const int plies = 10 + static_cast<int>(random() % 300);
        while (history_length < plies && play_random_move(random)) {
        }
        ASSERT_TRUE(save_record());
        const Position played = current_position();
        const std::vector<std::string> texts = move_texts();
        const std::string name = record_name;
        EXPECT_EQ(read_file(name), record_text());

        // Clears the game in memory, so a reader that did nothing would fail the comparisons
        // below.
        new_history();
        ASSERT_EQ(read_record(name.c_str()), nullptr);
        EXPECT_EQ(current_position(), played);
        EXPECT_EQ(move_texts(), texts);

        if (game_result == RESULT_NONE) {
            ++unfinished;
            // Must run before continue_unfinished, which takes up the game found here. Earlier
            // unfinished games of the same kind may lie beside it, so the name check below shows
            // that the latest one was picked.
            ASSERT_TRUE(find_unfinished(kind));
            continue_unfinished();
            EXPECT_EQ(record_name, name);
            EXPECT_EQ(current_position(), played);
            EXPECT_EQ(record_header.kind, kind);
        } else {
            ++won;
        }
    }
    // Both kinds of ending must have come up, or one branch above would have been tested on
    // nothing.
    EXPECT_GT(unfinished, 0);
    EXPECT_GT(won, 0);
}

// File names go down to the second, so two games started in a row normally ask for the same name
// and the second has to get another one.
TEST(RecordFile, GamesStartedInTheSameSecondKeepTheirOwnFiles) {
    TempWorkDir work_dir;
    start_record(RECORD_TWO_PLAYERS, "player", "player");
    move(48, 26);
    ASSERT_TRUE(save_record());
    const std::string first = record_name;
    start_record(RECORD_TWO_PLAYERS, "player", "player");
    move(48, 26);
    ASSERT_TRUE(save_record());
    EXPECT_NE(record_name, first);
    EXPECT_EQ(files_in(RECORDS_DIR).size(), 2u);
    new_history();
    ASSERT_EQ(read_record(first.c_str()), nullptr);
    EXPECT_EQ(history_length, 1);
}

// A part file left by a crash is replaced, and a link in its place is not written through.
TEST(RecordFile, APartFileInTheWayIsReplacedNotFollowed) {
    TempWorkDir work_dir;
    start_record(RECORD_TWO_PLAYERS, "player", "player");
    move(48, 26);
    ASSERT_TRUE(save_record());
    std::ofstream("victim") << "keep";
    // A relative link is resolved from the directory it lies in, so ../victim is the file in the
    // working directory. The save before this is needed because it creates that directory.
    fs::create_symlink("../victim", std::string(record_name) + ".part");
    move(3, 14);
    ASSERT_TRUE(save_record());
    EXPECT_EQ(read_file("victim"), "keep");
    EXPECT_EQ(read_file(record_name), record_text());
    // Only the record is left: the link has gone along with the part file that took its place.
    EXPECT_EQ(files_in(RECORDS_DIR).size(), 1u);
}

std::vector<std::string> not_saved_lines() {
    std::vector<std::string> lines;
    for (const std::string &line : read_log()) {
        // Searching backwards from position 0 can match only at the start of the line.
        if (line.rfind("game not saved: ", 0) == 0) {
            lines.push_back(line);
        }
    }
    return lines;
}

// Two saves fail but only one line is logged, and the history keeps both moves.
TEST(RecordFile, GamesAFileIsToldOnceAndPlayGoesOn) {
    TempWorkDir work_dir;
    std::ofstream(RECORDS_DIR) << "not a directory";
    start_record(RECORD_TWO_PLAYERS, "player", "player");
    move(48, 26);
    EXPECT_FALSE(save_record());
    move(3, 14);
    EXPECT_FALSE(save_record());
    EXPECT_EQ(history_length, 2);
    const std::vector<std::string> lines = not_saved_lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find(std::strerror(ENOTDIR)), std::string::npos) << lines[0];
    EXPECT_EQ(read_file(RECORDS_DIR), "not a directory");
}

// Root writes anywhere, so the check runs as nobody in a child process.
TEST(RecordFile, AReadOnlyDirectoryIsNoSave) {
    TempWorkDir work_dir;
    // Lets other users enter the working directory; otherwise the child could fail on the way
    // there and not at the read-only directory.
    ASSERT_EQ(chmod(".", 0755), 0);
    ASSERT_EQ(mkdir(RECORDS_DIR, 0555), 0);
    const uid_t nobody = 65534;
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The group goes first, because once the user is no longer root the process may not change
        // its group.
        if (geteuid() == 0 && (setgid(nobody) != 0 || setuid(nobody) != 0)) {
            // _exit skips destructors and exit handlers, so the child does not clean up the
            // temporary directory its parent still uses. Status 2 means the user could not be
            // changed, 1 that the save worked, and 0 that it failed as expected.
            _exit(2);
        }
        start_record(RECORD_TWO_PLAYERS, "player", "player");
        move(48, 26);
        _exit(save_record() ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // The exit status has a meaning only if the child ended by itself and not by a signal.
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 2) {
        GTEST_SKIP() << "cannot become an ordinary user here";
    }
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_TRUE(files_in(RECORDS_DIR).empty());
}

// Mounts a 64 kB tmpfs over the directory for as long as the object lives, so a disk can be filled
// without touching the real one. Mounting needs privileges, so check mounted_ before relying on
// the limit.
class SmallFileSystem {
  public:
    explicit SmallFileSystem(const char *directory) : directory_(directory) {
        fs::create_directory(directory);
        mounted_ = mount("tmpfs", directory, "tmpfs", 0, "size=64k") == 0;
        // errno is read right after the failed mount, before another call can change it.
        why_not_ = mounted_ ? "" : std::strerror(errno);
    }
    ~SmallFileSystem() {
        // Unmounts only what was mounted here. In the test the object is declared after
        // TempWorkDir and so destroyed first, which frees the directory before it is removed.
        if (mounted_) {
            umount(directory_.c_str());
        }
    }
    // A copy would unmount the same directory a second time.
    SmallFileSystem(const SmallFileSystem &) = delete;
    SmallFileSystem &operator=(const SmallFileSystem &) = delete;

    bool mounted_;
    std::string why_not_;

  private:
    std::string directory_;
};

// Writes blocks until the disk is full, so use it only on a file system with a small limit. The
// flush after each block sends it to the file, where running out of space shows at once and ends
// the loop.
void fill(const std::string &name) {
    std::ofstream file(name, std::ios::binary);
    const std::string block(4096, 'x');
    while (file.write(block.data(), block.size()) && file.flush()) {
    }
}

// Two plies are saved before the disk is filled, and two more fail to save. The file must still
// hold the first two, which rules out overwriting it in place.
TEST(RecordFile, AFullDiskKeepsTheLastWholeRecord) {
    TempWorkDir work_dir;
    SmallFileSystem games(RECORDS_DIR);
    if (!games.mounted_) {
        GTEST_SKIP() << "mounting a 64 kB file system is not allowed here: " << games.why_not_;
    }
    start_record(RECORD_TWO_PLAYERS, "player", "player");
    move(48, 26);
    ASSERT_TRUE(save_record());
    move(3, 14);
    ASSERT_TRUE(save_record());
    const std::string name = record_name;
    fill(std::string(RECORDS_DIR) + "/filler");

    move(50, 28);
    EXPECT_FALSE(save_record());
    move(14, 3);
    EXPECT_FALSE(save_record());
    const std::vector<std::string> lines = not_saved_lines();
    // The log lies in the working directory, outside the full file system, so it can still be
    // written; the second failure adds no line.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find(std::strerror(ENOSPC)), std::string::npos) << lines[0];

    // The two files are the record and the filler.
    EXPECT_EQ(files_in(RECORDS_DIR).size(), 2u) << "no part file is left behind";
    new_history();
    ASSERT_EQ(read_record(name.c_str()), nullptr);
    EXPECT_EQ(history_length, 2);
}

} // namespace
