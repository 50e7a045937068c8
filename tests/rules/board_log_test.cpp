/*
 * Tests the setting up of the board and the writing of the log file. The board tests work on the
 * global board and put it into a different state before the setup they check, so that whatever
 * setup_board leaves undone shows. The log tests run in a temporary work folder and read the file
 * back whole afterwards.
 */
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

#include "fixture.h"
#include "rules/board.h"
#include "rules/log.h"

static std::string file_text(const char *name) {
    std::ifstream file(name);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

TEST(SetupBoard, LaysOutTheStartingPosition) {
    Picture empty;
    empty.fill(". . . . . . . . . . .");
    load_picture(START_POSITION);
    const auto expected = board_pieces();
    // Without this the pieces of the expected position would still be standing, and a setup_board
    // that did nothing would pass.
    load_picture(empty);
    setup_board();
    EXPECT_EQ(board_pieces(), expected);
    EXPECT_EQ(count_pieces(PIECE_BROWN), 24);
    EXPECT_EQ(count_pieces(PIECE_WHITE), 12);
    EXPECT_EQ(count_pieces(PIECE_KING), 1);
    // 24 + 12 + 1 + 84 = 121, so every square is accounted for.
    EXPECT_EQ(count_pieces(PIECE_NONE), 84);
    EXPECT_EQ(board[THRONE].piece, PIECE_KING);
}

TEST(SetupBoard, SetsHomePositions) {
    struct Home {
        int square, x, y;
    };
    // Homes lie 32 apart, starting at 40: square 60 is row 5, column 5, so both are 40 + 5 * 32 =
    // 200, and square 11 opens row 1 at y = 40 + 32 = 72.
    const Home homes[] = {{0, 40, 40},    {10, 360, 40},  {11, 40, 72},
                          {60, 200, 200}, {110, 40, 360}, {120, 360, 360}};
    // Wipes homes left by an earlier setup, which would otherwise hide a missing one.
    std::fill(std::begin(board), std::end(board), Cell{});
    setup_board();
    for (const Home &home : homes) {
        EXPECT_EQ(board[home.square].home_x, home.x) << "square " << home.square;
        EXPECT_EQ(board[home.square].home_y, home.y) << "square " << home.square;
    }
}

TEST(SetupBoard, ResetsAMidGameBoardAndKeepsSlideFields) {
    setup_board();
    const auto start = board_pieces();
    load_picture({
        "c . . . c c c . . . .", //
        ". . . . . c . . . . .", //
        ". . . . . . . . . . .", //
        "c . . . . + . . . . c", //
        ". . . . . + + . . . c", //
        "c c . + . . + + . c +", //
        "c . . . + + + . . . c", //
        "c . . . . + . . . . c", //
        ". . . . . . . . . B .", //
        ". . . . . . . . . . .", //
        ". . . c c . c c . . c", //
    });
    // Neither number is a home position, so a slide field put back to its home would show.
    board[48].draw_x = 123;
    board[48].target_y = 456;
    setup_board();
    EXPECT_EQ(board_pieces(), start);
    EXPECT_EQ(board[48].draw_x, 123);
    EXPECT_EQ(board[48].target_y, 456);
}

TEST(LogLine, AppendsEachTextAsOneLineVerbatim) {
    TempWorkDir work_dir;
    log_line("first");
    // Used as a format, this text would not come out as it went in.
    log_line("100% sure %s %d");
    EXPECT_EQ(file_text(LOG_FILE_NAME), "first\n100% sure %s %d\n");
}

TEST(LogLine, ClosesTheFileBetweenCalls) {
    TempWorkDir work_dir;
    log_line("before");
    // On POSIX systems an open file goes with its new name, so a log kept open would write the
    // second line into old.txt.
    std::filesystem::rename(LOG_FILE_NAME, "old.txt");
    log_line("after");
    EXPECT_EQ(file_text("old.txt"), "before\n");
    EXPECT_EQ(file_text(LOG_FILE_NAME), "after\n");
}

TEST(LogLine, DropsTheLineWhenTheFileCannotBeOpened) {
    TempWorkDir work_dir;
    // A directory under the log's name cannot be opened for writing.
    std::filesystem::create_directory(LOG_FILE_NAME);
    log_line("lost");
    // Nothing written anywhere: not into the blocking directory, not beside it.
    EXPECT_TRUE(std::filesystem::is_empty(LOG_FILE_NAME));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator("."),
                            std::filesystem::directory_iterator()),
              1);
    std::filesystem::remove(LOG_FILE_NAME);
    // With the name free again the next line is written, so one failure does not silence the log.
    log_line("kept");
    EXPECT_EQ(file_text(LOG_FILE_NAME), "kept\n");
}

TEST(EmptyLog, TruncatesTheLog) {
    TempWorkDir work_dir;
    log_line("old run");
    empty_log();
    log_line("new run");
    EXPECT_EQ(file_text(LOG_FILE_NAME), "new run\n");
}
