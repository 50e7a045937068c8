// play_game itself, run from the state a decided game leaves behind: the start screen's button is
// already down, and ESC goes down as the play loop begins, so the game ends at its first poll.
// The library's timer calls are wrapped at link time to see which intervals the game asks for.

#include <allegro.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <utility>
#include <vector>

#include "play/game_loop.h"
#include "play/play_state.h"
#include "record/record_file.h"
#include "rules/board.h"
#include "rules/fixture.h"
#include "rules/game_state.h"
#include "shell/asset_table.h"
#include "shell/assets.h"

using TimerProc = void (*)();

extern "C" int __real_install_int(TimerProc proc, long speed);
extern "C" void __real_remove_int(TimerProc proc);

namespace {

std::vector<std::pair<TimerProc, long>> installed;
std::vector<TimerProc> removed;

// The play loop starts right after its timers: the start screen's button is let go and ESC is
// pressed there.
void loop_begins() {
    mouse_b = 0;
    key[KEY_ESC] = 1;
}

// Lets ESC go once the game has seen it, as a player's key comes up.
void release_escape_once_seen() {
    if (quit_requested != 0) {
        key[KEY_ESC] = 0;
    }
}

} // namespace

extern "C" int __wrap_install_int(TimerProc proc, long speed) {
    installed.emplace_back(proc, speed);
    if (proc == poll_tick) {
        loop_begins();
    }
    return __real_install_int(proc, speed);
}

extern "C" void __wrap_remove_int(TimerProc proc) {
    removed.push_back(proc);
    __real_remove_int(proc);
}

namespace {

DATAFILE fake_assets[ASSET_COUNT + 1];
PALETTE fake_palette;

class GameStart : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        // The game writes its record into games/ in a directory of its own.
        workdir = std::make_unique<TempWorkDir>();
        ASSERT_EQ(allegro_init(), 0);
        install_timer();
        set_color_depth(8);
        ASSERT_EQ(set_gfx_mode(GFX_AUTODETECT_WINDOWED, 640, 480, 0, 0), 0) << allegro_error;
        for (int i = 0; i < ASSET_COUNT; i++) {
            const AssetSpec &expected = ASSET_TABLE[i];
            if (expected.kind == ASSET_KIND_PALETTE) {
                fake_assets[i] = {fake_palette, DAT_PALETTE, sizeof(PALETTE), nullptr};
            } else {
                BITMAP *image = create_bitmap(expected.width, expected.height);
                clear_to_color(image, 10 + i);
                fake_assets[i] = {image, DAT_BITMAP, 0, nullptr};
            }
        }
        fake_assets[ASSET_COUNT] = {nullptr, DAT_END, 0, nullptr};
        assets = fake_assets;
    }

    static void TearDownTestSuite() {
        destroy_bitmap(back_buffer);
        back_buffer = nullptr;
        for (DATAFILE &object : fake_assets) {
            if (object.type == DAT_BITMAP) {
                destroy_bitmap(static_cast<BITMAP *>(object.dat));
            }
        }
        allegro_exit();
        workdir.reset();
    }

    static std::unique_ptr<TempWorkDir> workdir;
};

std::unique_ptr<TempWorkDir> GameStart::workdir;

TEST_F(GameStart, ANewGameForgetsTheLastOneAndRunsItsTimers) {
    // Brown has just won a game with captures on both sides, a piece still selected.
    for (Cell &cell : board) {
        cell.piece = PIECE_NONE;
    }
    board[10].piece = PIECE_KING;
    brown_to_move = 1;
    game_result = RESULT_BROWN_WINS;
    brown_taken = 7;
    white_taken = 4;
    piece_selected = 1;
    selected_kind = SLIDE_BROWN;
    set_text_line(result_line, "BROWN wins the game");
    set_text_line(event_line, "a white piece taken by brown");
    set_text_line(turn_line, "brown's turn");
    set_text_line(notice_line, "dumped screenshot");
    mouse_b = 1;
    const TimerProc checker = release_escape_once_seen;
    __real_install_int(checker, 5);

    play_game();
    __real_remove_int(checker);

    EXPECT_EQ(game_result, RESULT_NONE);
    EXPECT_STREQ(result_line, "");
    EXPECT_STREQ(event_line, "");
    EXPECT_EQ(brown_taken, 0);
    EXPECT_EQ(white_taken, 0);
    EXPECT_EQ(brown_to_move, 0);
    EXPECT_STREQ(turn_line, "white's turn");
    EXPECT_EQ(piece_selected, 0);
    EXPECT_EQ(selected_kind, SLIDE_NONE);
    // The notice of the last screenshot is never emptied.
    EXPECT_STREQ(notice_line, "dumped screenshot");
    EXPECT_EQ(board[THRONE].piece, PIECE_KING);
    EXPECT_EQ(board[10].piece, PIECE_NONE);
    // A game left by ESC before its first move leaves no record of it.
    EXPECT_FALSE(std::filesystem::exists(RECORDS_DIR) && !std::filesystem::is_empty(RECORDS_DIR));

    // Input is polled ten times a second for as long as the play loop runs.
    const std::vector<std::pair<TimerProc, long>> intervals = {{poll_tick, 100}};
    EXPECT_EQ(installed, intervals);
    EXPECT_EQ(removed, (std::vector<TimerProc>{poll_tick}));
}

} // namespace
