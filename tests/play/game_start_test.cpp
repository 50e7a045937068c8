// play_game and play_computer_game themselves. A game run from the state a decided game leaves
// behind: the start screen's button is already down, and ESC goes down as the play loop begins, so
// the game ends at its first poll. Games played on: each frame the loop draws, a script looks at
// what the player would see and presses as a player would. The library's timer calls and the
// frame's drawing are wrapped at link time.

#include <allegro.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "play/computer_turn.h"
#include "play/game_loop.h"
#include "play/play_state.h"
#include "play/presses.h"
#include "play/result_banner.h"
#include "play/screen_layout.h"
#include "record/record_file.h"
#include "rules/board.h"
#include "rules/fixture.h"
#include "rules/game_state.h"
#include "shell/asset_table.h"
#include "shell/assets.h"
#include "shell/computer_choice.h"

using TimerProc = void (*)();

extern "C" int __real_install_int(TimerProc proc, long speed);
extern "C" void __real_remove_int(TimerProc proc);

namespace {

std::vector<std::pair<TimerProc, long>> installed;
std::vector<TimerProc> removed;
// Run before each frame of the play loop, when a test plays on; without one the game is left at
// once.
std::function<void()> each_frame;

// The play loop starts right after its timers: the start screen's button is let go and, unless the
// test plays on, ESC is pressed there.
void loop_begins() {
    mouse_b = 0;
    if (!each_frame) {
        key[KEY_ESC] = 1;
    }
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

// render_frame, by its linker name.
extern "C" void __real__Z12render_framev();
extern "C" void __wrap__Z12render_framev() {
    if (each_frame) {
        each_frame();
    }
    __real__Z12render_framev();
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

// What the player sees of the turn: the turn line, and whether a click on the board is taken.
struct TurnSeen {
    std::string turn_line;
    bool board_open = false;
};

TurnSeen turn_seen_now() {
    return {turn_line, board_open_to_player() == 1};
}

// A press on the middle of a square, as the mouse callback queues it.
void press_square(int square) {
    record_press(BOARD_LEFT + square_column(square) * SQUARE_PIXELS + SQUARE_PIXELS / 2,
                 BOARD_TOP + square_row(square) * SQUARE_PIXELS + SQUARE_PIXELS / 2);
}

// White's g7-g9, the second move of a game whose record holds e7-e9 d11-d10.
constexpr int WHITE_FROM = 4 * BOARD_SIDE + 6;
constexpr int WHITE_TO = 2 * BOARD_SIDE + 6;

// The script of a game played on: it notes the turn as white's turn begins, plays white's move
// with two presses, notes the turn as brown's begins and presses ESC. Given up after ten seconds,
// with ESC, so that a game that never gets there fails instead of hanging.
struct WhiteMovesThenLeaves {
    TurnSeen at_white;
    TurnSeen at_brown;
    bool reached_brown = false;

    void play() {
        int stage = 0;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        each_frame = [this, stage, deadline]() mutable {
            if (stage == 0) {
                at_white = turn_seen_now();
                press_square(WHITE_FROM);
                stage = 1;
            } else if (stage == 1 && piece_selected == 1) {
                press_square(WHITE_TO);
                stage = 2;
            } else if (stage == 2 && brown_to_move == 1 && slide_kind == SLIDE_NONE) {
                at_brown = turn_seen_now();
                reached_brown = true;
                stage = 3;
            }
            if (stage == 3 || std::chrono::steady_clock::now() > deadline) {
                key[KEY_ESC] = 1;
            }
        };
    }
    ~WhiteMovesThenLeaves() { each_frame = nullptr; }
};

// A game of the player as white against the computer, left unfinished at white's turn, by default
// after one move each.
void write_unfinished_computer_game(const char *brown, const char *moves = "1. e7-e9 d11-d10\n") {
    std::filesystem::create_directory(RECORDS_DIR);
    std::ofstream(std::string(RECORDS_DIR) + "/2026-12-17_07-14-21.txt")
        << "[Event \"Stenvarda, against the computer\"]\n"
           "[Date \"2026.12.17\"]\n"
           "[Time \"07:14:21\"]\n"
           "[White \"player\"]\n"
           "[Brown \""
        << brown
        << "\"]\n"
           "[Result \"*\"]\n"
           "\n"
        << moves << "*\n";
}

// A game played on in a working directory of its own, after a game as brown against an easy white
// that is also the remembered choice; ESC is let go once the game has seen it.
class PlayingOn {
  public:
    PlayingOn() {
        setenv("XDG_CONFIG_HOME", (std::filesystem::current_path() / "config").c_str(), 1);
        save_computer_choice({1, LEVEL_EASY});
        start_computer_game(0, LEVEL_EASY);
        end_computer_game();
        __real_install_int(release_escape_once_seen, 5);
    }
    ~PlayingOn() {
        __real_remove_int(release_escape_once_seen);
        unsetenv("XDG_CONFIG_HOME");
    }
    PlayingOn(const PlayingOn &) = delete;
    PlayingOn &operator=(const PlayingOn &) = delete;

    // Continues the game in games/ from its start screen, the button already down.
    static void continue_computer_game() {
        mouse_x = SCREEN_WIDTH / 2;
        mouse_y = SCREEN_HEIGHT / 2;
        mouse_b = 1;
        play_computer_game();
    }
    static void continue_computer_game(WhiteMovesThenLeaves &script) {
        script.play();
        continue_computer_game();
    }

  private:
    TempWorkDir here_;
};

// Continuing against the computer: the record, not the last game nor the remembered choice, says
// who plays which side and how strong the computer is.
TEST_F(GameStart, AGameContinuedAsWhiteAgainstHardLeavesWhiteToThePlayer) {
    PlayingOn playing;
    write_unfinished_computer_game("computer (hard)");
    WhiteMovesThenLeaves script;
    PlayingOn::continue_computer_game(script);

    EXPECT_EQ(script.at_white.turn_line, "white's turn");
    EXPECT_TRUE(script.at_white.board_open);
    ASSERT_TRUE(script.reached_brown) << "white's move was not played";
    EXPECT_EQ(script.at_brown.turn_line, "brown is thinking");
    EXPECT_FALSE(script.at_brown.board_open);
    EXPECT_EQ(computer_level, LEVEL_HARD);
}

TEST_F(GameStart, AfterEscFromAGameAgainstTheComputerTheNextGameHasTwoPlayers) {
    PlayingOn playing;
    write_unfinished_computer_game("computer (normal)");
    WhiteMovesThenLeaves against_computer;
    PlayingOn::continue_computer_game(against_computer);
    ASSERT_EQ(against_computer.at_brown.turn_line, "brown is thinking");

    WhiteMovesThenLeaves two_players;
    two_players.play();
    mouse_b = 1;
    play_game();

    EXPECT_EQ(two_players.at_white.turn_line, "white's turn");
    EXPECT_TRUE(two_players.at_white.board_open);
    ASSERT_TRUE(two_players.reached_brown) << "white's move was not played";
    EXPECT_EQ(two_players.at_brown.turn_line, "brown's turn");
    EXPECT_TRUE(two_players.at_brown.board_open);
}

// The king has walked to c11 by f8 and c8, brown shuffling a piece far off; white wins with
// c11-a11.
constexpr const char *KING_ONE_MOVE_FROM_A11 = "1. f8-b8 f2-j2\n"
                                               "2. f7-f9 j2-j3\n"
                                               "3. f6-f8 j3-j2\n"
                                               "4. f8-c8 j2-j3\n"
                                               "5. c8-c11 j3-j2\n";

// Won against the computer, a click on the result starts the next game: the same computer, the
// same side and strength, from the start.
TEST_F(GameStart, AfterAWinAgainstTheComputerTheNextGameIsAgainstItAgain) {
    PlayingOn playing;
    write_unfinished_computer_game("computer (hard)", KING_ONE_MOVE_FROM_A11);
    int won = RESULT_NONE;
    bool next_game = false;
    TurnSeen next_turn;
    int next_side = COMPUTER_NONE;
    int next_level = -1;
    int stage = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    each_frame = [&]() {
        if (stage == 0) {
            press_square(2);
            stage = 1;
        } else if (stage == 1 && piece_selected == 1) {
            press_square(0);
            stage = 2;
        } else if (stage == 2 && result_banner_shown()) {
            won = game_result;
            press_square(THRONE); // the banner stands over the middle of the board
            stage = 3;
        } else if (stage == 3 && game_result == RESULT_NONE) {
            next_game = board[THRONE].piece == PIECE_KING && board[0].piece == PIECE_NONE;
            next_turn = turn_seen_now();
            next_side = computer_side;
            next_level = computer_level;
            stage = 4;
        }
        if (stage == 4 || std::chrono::steady_clock::now() > deadline) {
            key[KEY_ESC] = 1;
        }
    };
    PlayingOn::continue_computer_game();
    each_frame = nullptr;

    ASSERT_EQ(won, RESULT_WHITE_WINS) << "the king did not reach a11";
    ASSERT_TRUE(next_game) << "no new game from the start";
    EXPECT_EQ(next_turn.turn_line, "white's turn");
    EXPECT_TRUE(next_turn.board_open);
    EXPECT_EQ(next_side, 1);
    EXPECT_EQ(next_level, LEVEL_HARD);
    EXPECT_STREQ(record_header.white, "player");
    EXPECT_STREQ(record_header.brown, "computer (hard)");
}

} // namespace
