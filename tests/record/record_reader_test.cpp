/*
 * Tests how saved games are found again, continued and written back, and what is logged when one
 * cannot be read. The tests write record files into games/ under a temporary work folder, call
 * find_unfinished to look for the newest open game of a kind, and then continue_unfinished to
 * bring that game into the shared state: history, record name and header. Finding comes first, and
 * the game in memory changes only on continuing. The record texts are put together by record(),
 * and most of the damaged ones depart from the well-formed GOOD in one point.
 */
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "read_log.h"
#include "record/history.h"
#include "record/record_file.h"
#include "record/record_reader.h"
#include "rules/fixture.h"
#include "rules/game_state.h"
#include "rules/move_commit.h"

namespace {

namespace fs = std::filesystem;

// Both names carry the same second, and the _2 makes the second one the newer. A damaged NEWER is
// therefore in the way of a good OLDER.
const char OLDER[] = "games/2026-01-01_10-00-00.txt";
const char NEWER[] = "games/2026-01-01_10-00-00_2.txt";

std::string record(const char *event, const char *result, const char *moves,
                   const std::string &white = "player", const std::string &time = "10:00:00") {
    // white and time are std::string, unlike the other arguments, so a zero byte inside white
    // reaches the file. The result is written twice, in its tag and after the moves.
    return std::string("[Event \"") + event + "\"]\n[Date \"2026.01.01\"]\n[Time \"" + time +
           "\"]\n[White \"" + white + "\"]\n[Brown \"player\"]\n[Result \"" + result + "\"]\n\n" +
           moves + result + "\n";
}

const char TWO_PLAYERS[] = "Stenvarda, two players";
const char COMPUTER[] = "Stenvarda, against the computer";
const char THREE_MOVES[] = "1. e7-e9 d11-d10\n2. g7-g9\n";
// Must stay above DAMAGES, which cuts pieces out of it: within one source file such objects are
// built in the order in which they are written.
const std::string GOOD = record(TWO_PLAYERS, "*", THREE_MOVES);

// GOOD with a count of hints after its Result tag.
std::string with_hints(const char *count) {
    std::string text = GOOD;
    const std::string result = "[Result \"*\"]\n";
    // The search cannot miss, because GOOD is made with the result *. The count is passed as text
    // so that a malformed one can be put in.
    return text.insert(text.find(result) + result.size(),
                       std::string("[Hints \"") + count + "\"]\n");
}

std::string read_file(const char *name) {
    std::ifstream file(name, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

void write(const char *name, const std::string &text) {
    std::ofstream(name, std::ios::binary) << text;
}

struct Damage {
    const char *what;
    std::string text; // empty: made by `make` instead
    // Null for a damage that is plain text; otherwise it gets the path at which to make something
    // that is no ordinary file.
    void (*make)(const char *name);
};

// The cuts are counted in bytes: the first 40 end right after the opening quote of the date, the
// last 12 are the second line of moves with the newline before it and the result after it, and the
// last 2 are the closing * and its newline. Strings with zero bytes carry an explicit length, else
// they would end at the first one. In the junk, \x7f stands in a literal of its own, since E and F
// are hex digits and would be read into the escape.
const Damage DAMAGES[] = {
    {"cut in the tags", GOOD.substr(0, 40), nullptr},
    {"cut in the moves", GOOD.substr(0, GOOD.size() - 12), nullptr},
    {"result missing", GOOD.substr(0, GOOD.size() - 2), nullptr},
    {"move number wrong", record(TWO_PLAYERS, "*", "1. e7-e9 d11-d10\n3. g7-g9\n"), nullptr},
    {"capture that never was", record(TWO_PLAYERS, "*", "1. e7-e9xe10 d11-d10\n"), nullptr},
    {"win that never was", record(TWO_PLAYERS, "*", "1. e7-e9++ d11-d10\n"), nullptr},
    {"jump over a piece", record(TWO_PLAYERS, "*", "1. e7-e9 d11-d10\n2. f6-f9\n"), nullptr},
    {"brown moves first", record(TWO_PLAYERS, "*", "1. d11-d10 e7-e9\n"), nullptr},
    {"not a square", record(TWO_PLAYERS, "*", "1. e7-e19\n"), nullptr},
    {"result not that of the moves", record(TWO_PLAYERS, "1-0", THREE_MOVES), nullptr},
    {"foreign event", record("Chess", "*", THREE_MOVES), nullptr},
    {"hints not a count", with_hints("two"), nullptr},
    {"hints without a count", with_hints(""), nullptr},
    {"a zero byte in a tag", record(TWO_PLAYERS, "*", THREE_MOVES, std::string("pla\0yer", 7)),
     nullptr},
    {"a tag longer than 63 characters", record(TWO_PLAYERS, "*", THREE_MOVES, std::string(64, 'w')),
     nullptr},
    {"junk",
     std::string("\x7f"
                 "ELF\x02\x01\x01\0\0\0[\"\n\n1.",
                 16),
     nullptr},
    {"too long",
     record(TWO_PLAYERS, "*",
            (std::string(THREE_MOVES) + std::string(RECORD_BYTES_MAX, ' ')).c_str()),
     nullptr},
    {"a directory in its place", "", [](const char *name) { fs::create_directory(name); }},
    {"a pipe in its place", "", [](const char *name) { mkfifo(name, 0644); }},
    {"a link in its place", "", [](const char *name) { fs::create_symlink("../elsewhere", name); }},
};

TEST(RecordReader, ADamagedRecordIsSkippedWithOneLogLine) {
    for (const Damage &damage : DAMAGES) {
        SCOPED_TRACE(damage.what);
        // A new work folder for each damage, so that the log holds no line of an earlier one.
        TempWorkDir work_dir;
        fs::create_directory(RECORDS_DIR);
        write(OLDER, GOOD);
        // The link's target is a well-formed record, so the link is refused for being a link and
        // not for what it leads to. Its path ../elsewhere is resolved from games/.
        write("elsewhere", GOOD);
        if (damage.make != nullptr) {
            // Opening a pipe that has no writer blocks an ordinary read, so a reader that opened
            // it that way would hang here.
            damage.make(NEWER);
        } else {
            write(NEWER, damage.text);
        }

        ASSERT_TRUE(find_unfinished(RECORD_TWO_PLAYERS));
        EXPECT_EQ(history_length, 0) << "the game stays at a fresh start until continued";
        continue_unfinished();
        EXPECT_STREQ(record_name, OLDER);
        EXPECT_EQ(history_length, 3);
        const std::vector<std::string> log = read_log();
        ASSERT_EQ(log.size(), 1u);
        EXPECT_NE(log[0].find(NEWER), std::string::npos) << log[0];
    }
}

TEST(RecordReader, FindsTheNewestUnfinishedGameOfItsKindAndGoesOnWritingIt) {
    TempWorkDir work_dir;
    fs::create_directory(RECORDS_DIR);
    // Only the record of 10:00 can be the answer for two players: 09:00 is older, 11:00 is
    // finished, 12:00 is against the computer and 13:00 has no moves.
    write("games/2026-01-01_09-00-00.txt", record(TWO_PLAYERS, "*", "1. e7-e9\n"));
    write("games/2026-01-01_10-00-00.txt", GOOD);
    // A whole game in 13 half-moves: the piece from f6 goes by f9, b9 and b11 to the corner a11,
    // where ++ marks the win.
    write("games/2026-01-01_11-00-00.txt",
          record(TWO_PLAYERS, "1-0",
                 "1. f8-b8 d11-d10\n2. f7-f9 d10-d11\n3. f9-j9 d11-d10\n4. f6-f9 d10-d11\n"
                 "5. f9-b9 d11-d10\n6. b9-b11 d10-d11\n7. b11-a11++\n"));
    write("games/2026-01-01_12-00-00.txt", record(COMPUTER, "*", "1. e7-e9 d11-d10\n"));
    write("games/2026-01-01_13-00-00.txt", record(TWO_PLAYERS, "*", ""));
    write("games/notes.txt", "not a record of ours");

    ASSERT_TRUE(find_unfinished(RECORD_TWO_PLAYERS));
    continue_unfinished();
    EXPECT_STREQ(record_name, "games/2026-01-01_10-00-00.txt");
    EXPECT_EQ(history_length, 3);
    // Three half-moves are played and white began, so brown is next.
    EXPECT_EQ(brown_to_move, 1);

    // Squares count by rows of 11 from the top left, and the top row is 11: 14 is row 1, column 3,
    // which is d10, and 3 is d11.
    from_square = 14; // brown d10-d11
    to_square = 3;
    commit_move(false);
    ASSERT_TRUE(note_move());
    ASSERT_TRUE(save_record());
    EXPECT_NE(read_file(record_name).find("2. g7-g9 d10-d11\n*\n"), std::string::npos);

    ASSERT_TRUE(find_unfinished(RECORD_COMPUTER));
    continue_unfinished();
    EXPECT_STREQ(record_name, "games/2026-01-01_12-00-00.txt");
    EXPECT_EQ(history_length, 2);
    // None of the files passed over counts as damaged, so none is logged, not even notes.txt.
    EXPECT_TRUE(read_log().empty());
}

TEST(RecordReader, NothingToContinueInAnEmptyOrMissingDirectory) {
    TempWorkDir work_dir;
    EXPECT_FALSE(find_unfinished(RECORD_TWO_PLAYERS));
    fs::create_directory(RECORDS_DIR);
    EXPECT_FALSE(find_unfinished(RECORD_TWO_PLAYERS));
}

// Continued and saved again, a record keeps its tags as they were read, up to 63 characters.
TEST(RecordReader, TagsAreWrittenBackAsTheyWereRead) {
    struct Tags {
        const char *what;
        std::string white;
        std::string time;
    };
    // The long name is 62 equal characters and a different last one, so a name cut short by one
    // would show.
    const Tags tags[] = {
        {"a time with its zone", "player", "07:14:21 +01:00 CET"},
        {"a name of 63 characters", std::string(62, 'w') + "!", "10:00:00"},
    };
    for (const Tags &t : tags) {
        SCOPED_TRACE(t.what);
        TempWorkDir work_dir;
        fs::create_directory(RECORDS_DIR);
        const std::string text = record(TWO_PLAYERS, "*", THREE_MOVES, t.white, t.time);
        write(OLDER, text);
        ASSERT_TRUE(find_unfinished(RECORD_TWO_PLAYERS));
        continue_unfinished();
        ASSERT_TRUE(save_record());
        EXPECT_EQ(read_file(OLDER), text);
    }
}

// The hints asked for in a game are still counted when it is continued.
TEST(RecordReader, TheCountOfHintsIsKept) {
    TempWorkDir work_dir;
    fs::create_directory(RECORDS_DIR);
    write(OLDER, with_hints("2"));
    ASSERT_TRUE(find_unfinished(RECORD_TWO_PLAYERS));
    continue_unfinished();
    EXPECT_EQ(record_header.hints, 2);
    ASSERT_TRUE(save_record());
    EXPECT_EQ(read_file(OLDER), with_hints("2"));
}

// Entries come in the file system's order, not by date: the newest record may be read last.
TEST(RecordReader, TheNewestUnfinishedGameIsFoundAmongThousandsOfRecords) {
    TempWorkDir work_dir;
    fs::create_directory(RECORDS_DIR);
    // Older records, damaged: were any of them opened, the log would say so.
    const int older = 6000;
    char name[64];
    for (int entry = 0; entry < older; ++entry) {
        std::snprintf(name, sizeof name, "games/2025-06-01_%02d-%02d-%02d.txt", entry / 3600,
                      entry / 60 % 60, entry % 60);
        write(name, "");
    }
    // The newest record under a name that the directory lists past its 4,096th entry.
    const int past = 4200;
    bool placed = false;
    // Where a name lands in the listing is up to the file system, so names are tried until one
    // lands far enough back. A name that fails is removed, which leaves a single good record in
    // the end. The loop stops before name is changed again, so name still holds the one that fits.
    for (int second = 0; second < 3600 && !placed; ++second) {
        std::snprintf(name, sizeof name, "games/2026-01-01_12-%02d-%02d.txt", second / 60,
                      second % 60);
        write(name, GOOD);
        int position = 0;
        DIR *dir = opendir(RECORDS_DIR);
        ASSERT_NE(dir, nullptr);
        for (const dirent *entry = readdir(dir); entry != nullptr; entry = readdir(dir)) {
            // The entries . and .. are counted too, so a full listing has about 6,003 positions.
            ++position;
            if (std::string("games/") + entry->d_name == name) {
                placed = position > past;
                break;
            }
        }
        closedir(dir);
        if (!placed) {
            fs::remove(name);
        }
    }
    ASSERT_TRUE(placed) << "no name lies past entry " << past;

    ASSERT_TRUE(find_unfinished(RECORD_TWO_PLAYERS));
    continue_unfinished();
    EXPECT_STREQ(record_name, name);
    EXPECT_EQ(history_length, 3);
    EXPECT_EQ(read_log(), std::vector<std::string>{});
}

// Where games/ is there but is no directory the game can read, the start screen offers nothing:
// the log says why, once in the run, however often the start screens look.
TEST(RecordReader, AGamesThatCannotBeReadIsToldOnceInTheRun) {
    struct Place {
        const char *what;
        void (*make)();
        const char *reason;
    };
    const Place places[] = {
        {"a file", [] { write(RECORDS_DIR, GOOD); }, "Not a directory"},
        {"a link to /dev/null", [] { fs::create_symlink("/dev/null", RECORDS_DIR); },
         "Not a directory"},
        {"a folder without read permission",
         [] {
             fs::create_directory(RECORDS_DIR);
             // Done before the change of user, since only the owner or root may change a folder's
             // mode.
             chmod(RECORDS_DIR, 0);
             // Root reads any folder: this run goes on as nobody, in a folder it may write.
             chmod(".", 0777);
             if (geteuid() == 0 && setuid(65534) != 0) {
                 std::exit(99);
             }
         },
         "Permission denied"},
    };
    for (const Place &place : places) {
        // The child's exit code carries the outcome: the number of log lines, 100 if a game was
        // offered, 99 if the user could not be changed. Only 1 passes, and since the second kind
        // is looked for when the first finds nothing, one line means that the second look added
        // none.
        TempWorkDir work_dir;
        // Each case is a run of its own, as a process of its own.
        EXPECT_EXIT(
            {
                place.make();
                const bool offered =
                    find_unfinished(RECORD_TWO_PLAYERS) || find_unfinished(RECORD_COMPUTER);
                const std::vector<std::string> log = read_log();
                for (const std::string &line : log) {
                    // EXPECT_EXIT matches what the child writes to stderr, so the log is copied
                    // there.
                    std::fprintf(stderr, "%s\n", line.c_str());
                }
                std::exit(offered ? 100 : static_cast<int>(log.size()));
            },
            testing::ExitedWithCode(1),
            std::string("^no game to continue: games: ") + place.reason + "\n$")
            << place.what;
        // So that the folder can be removed; a link's target, /dev/null, keeps its mode.
        if (fs::is_directory(fs::symlink_status(RECORDS_DIR))) {
            // The folder outlives the child that made it, and so does its mode 0.
            chmod(RECORDS_DIR, 0755);
        }
    }
}

} // namespace
