#include "game_loop.h"

#include <cstdio>
#include <cstring>

#include "display/display.h"
#include "engine/search.h"

#include "board_cursor.h"
#include "computer_start.h"
#include "computer_turn.h"
#include "display/key_presses.h"
#include "input.h"
#include "legal_marks.h"
#include "moves_page.h"
#include "particles.h"
#include "play_state.h"
#include "presses.h"
#include "record/record_file.h"
#include "record/record_reader.h"
#include "record_keys.h"
#include "render.h"
#include "result_banner.h"
#include "rules/board.h"
#include "rules/captures.h"
#include "rules/game_state.h"
#include "saved_games.h"
#include "screen_layout.h"
#include "selection.h"
#include "shell/asset_table.h"
#include "shell/assets.h"
#include "shell/computer_choice.h"
#include "shell/fatal.h"
#include "shell/pages.h"
#include "slide.h"
#include "sound/sound.h"
#include "takeback.h"

BITMAP *back_buffer = nullptr;
BITMAP *background = nullptr;

static constexpr const char *START_PROMPT = "press a button to start";
static constexpr const char *UNFINISHED_NOTE = "a game was left unfinished";
static constexpr const char *CONTINUE_PROMPT = "click: continue it   N: new game";
static constexpr const char *LIST_PROMPT = "G: saved games";

// How a record names the computer at the level being played.
static char computer_name[PLAYER_NAME_SIZE];

static const char *name_computer(int level, char (&name)[PLAYER_NAME_SIZE]) {
    std::snprintf(name, sizeof name, "computer (%s)", LEVEL_NAMES[level]);
    return name;
}

static void draw_centred(const char *text, int y) {
    textout_ex(back_buffer, font, text, TEXT_CENTRE_X - text_length(font, text) / 2,
               y - text_height(font) / 2, -1, COLOUR_MASK);
}

// What the start screen ended with.
static constexpr int START_NEW = 0;
static constexpr int START_CONTINUE = 1;
static constexpr int START_LEFT = 2;
static constexpr int START_WAITING = 3;
static constexpr int START_LIST = 4;

// Enter answers as a press does, N starts a new game instead of any offered, G asks for the saved
// games where they are offered, ESC goes back.
static int start_key_typed(bool unfinished, bool offers_list) {
    while (keypressed()) {
        int scancode = 0;
        ureadkey(&scancode);
        switch (scancode) {
        case KEY_ENTER:
        case KEY_ENTER_PAD:
            return unfinished ? START_CONTINUE : START_NEW;
        case KEY_N:
            return START_NEW;
        case KEY_G:
            if (offers_list) {
                return START_LIST;
            }
            break;
        case KEY_ESC:
            return START_LEFT;
        default:
            break;
        }
    }
    return START_WAITING;
}

// A button already down ends the screen before anything is drawn; a press however short ends it,
// and with an unfinished game continues it. A close request leaves as ESC does.
static int start_screen_answer(bool unfinished, bool offers_list, unsigned presses_before) {
    if (close_requested.load() != 0) {
        return START_LEFT;
    }
    if (button_down_on_picture() || button_presses.load() != presses_before) {
        return unfinished ? START_CONTINUE : START_NEW;
    }
    return start_key_typed(unfinished, offers_list);
}

static int show_start_screen(bool unfinished, bool offers_list) {
    // Keys typed in the menu are no answer to the start screen.
    clear_keybuf();
    // Alt+Enter switches the screen and starts nothing.
    keyboard_callback = drop_screen_switch_key;
    const unsigned presses_before = button_presses.load();
    begin_screen();
    int answer = START_WAITING;
    while ((answer = start_screen_answer(unfinished, offers_list, presses_before)) ==
           START_WAITING) {
        wait_for_frame();
        acquire_bitmap(back_buffer);
        blit(background, back_buffer, 0, 0, 0, 0, SCREEN_WIDTH, SCREEN_HEIGHT);
        if (unfinished) {
            draw_centred(UNFINISHED_NOTE, START_PROMPT_Y - 2 * text_height(font));
        }
        draw_centred(unfinished ? CONTINUE_PROMPT : START_PROMPT, START_PROMPT_Y);
        if (offers_list) {
            draw_centred(LIST_PROMPT, START_PROMPT_Y + 2 * text_height(font));
        }
        pointer_position(&cursor_x, &cursor_y);
        draw_cursor();
        release_bitmap(back_buffer);
        present_picture(back_buffer);
    }
    keyboard_callback = nullptr;
    if (answer == START_LEFT) {
        // The menu must not see ESC, nor its repeats while it is held.
        wait_for_key_release(KEY_ESC);
        clear_keybuf();
    }
    return answer;
}

// A program closed on the start screen played no game and leaves no record of one.
static void begin_record(bool continues) {
    if (close_requested.load() != 0) {
        return;
    }
    if (continues) {
        continue_unfinished();
        // Against the computer the player keeps the side the record names.
        game_players.player_is_brown = std::strcmp(record_header.white, PLAYER_NAME) != 0;
        set_text_line(event_line, "game continued");
    } else {
        start_record(game_players.record_kind, game_players.white, game_players.brown);
    }
}

// The same kind of game again, with the same players, on a record of its own.
static void start_next_game() {
    const RecordHeader last = record_header;
    reset_game_state();
    piece_selected = 0;
    selected_kind = SLIDE_NONE;
    highlight_x = 0;
    highlight_y = 0;
    reset_board_cursor();
    // After a saved game looked through, the next is the two players' at the screen.
    if (record_read_only()) {
        start_record(RECORD_TWO_PLAYERS, PLAYER_NAME, PLAYER_NAME);
    } else {
        start_record(last.kind, last.white, last.brown);
    }
    // Against the computer: the same side and strength, nothing kept from the last game.
    if (computer_side != COMPUTER_NONE) {
        start_computer_game(computer_side, computer_level);
    }
    burst_particles();
}

// Everything that moves advances by one step.
static void run_step() {
    update_particles();
    if (slide_kind > 0) {
        step_slide();
        if (slide_kind == SLIDE_NONE) {
            record_committed_move();
            play_move_sounds(captured_count,
                             game_result == RESULT_WHITE_WINS || game_result == RESULT_BROWN_WINS);
        }
    }
}

// Each pass sleeps until a frame is due, draws it and then runs the steps due by then, so that a
// move committed by a step shows together with the turn it passes.
static void run_play_loop() {
    begin_screen();
    while (quit_requested == 0 && close_requested.load() == 0) {
        const int steps = wait_for_frame();
        take_click();
        const int pointer_x = cursor_x;
        const int pointer_y = cursor_y;
        pointer_position(&cursor_x, &cursor_y);
        if (cursor_x != pointer_x || cursor_y != pointer_y) {
            hide_board_cursor();
        }
        // Before the turn line, which a take-back, a put-back or a new game passes.
        const TypedKeys typed = read_record_keys();
        if (act_on_record_keys() == 1) {
            restart_computer_turn();
        }
        if (typed.moves_page) {
            show_moves_page();
            begin_screen();
        }
        if (poll_due == 1) {
            poll_input();
        }
        if (quit_requested == 0 && result_banner_shown() &&
            (typed.enter || (click_pending == 1 && on_result_banner(click_x, click_y)))) {
            start_next_game();
            click_pending = 0;
        } else if (typed.act && click_pending == 0) {
            // A key acts as a click on the cursor's square; a click of the mouse comes first.
            aim_at_cursor();
            click_pending = 1;
        }
        set_text_line(turn_line, game_result != RESULT_NONE ? "game over"
                                 : brown_to_move == 1       ? "brown's turn"
                                                            : "white's turn");
        run_computer_turn();
        if (board_open_to_player() == 1) {
            handle_pending_click();
        }
        render_frame();
        for (int step = 0; step < steps; ++step) {
            run_step();
        }
    }
}

static void prepare_game(const Players &players) {
    game_players = players;
    reset_game_state();
    piece_selected = 0;
    selected_kind = SLIDE_NONE;
    set_palette(asset_palette());
    if (back_buffer == nullptr) {
        back_buffer = create_bitmap_ex(8, SCREEN_WIDTH, SCREEN_HEIGHT);
        if (back_buffer == nullptr) {
            die_in_text_mode("Couldn't create the play screen's bitmap");
        }
    }
    background = asset_bitmap(ASSET_BACKGROUND);
    load_legal_marks_choice();
}

// From the end of a start screen to the end of the game; the kind of game, and the computer's
// side and strength, are known from here on.
static void run_game() {
    rest(SCREEN_PAUSE_MS);
    // The press that ended the start screen, and any before it, are no clicks on the board; keys
    // pressed before the play screen do nothing on it.
    clear_keybuf();
    forget_presses();
    forget_key_presses();
    burst_particles();
    reset_board_cursor();
    set_text_line(turn_line, "white's turn");
    install_int(poll_tick, 100);
    keyboard_callback = note_shifted_key;

    run_play_loop();
    end_computer_game();

    // The ESC that ended the game must not reach the menu, however long it is held; meanwhile the
    // last frame stays up.
    wait_for_key_release(KEY_ESC);
    keyboard_callback = nullptr;
    clear_keybuf();
    forget_record_keys();
    remove_int(poll_tick);
    quit_requested = 0;
    click_pending = 0;
    highlight_x = 0;
    highlight_y = 0;
    slide_kind = SLIDE_NONE;
}

// A list of saved games left without a choice goes back to the start screen.
void play_game() {
    prepare_game(TWO_PLAYER_GAME);
    int answer = START_LIST;
    while (answer == START_LIST) {
        answer = show_start_screen(find_unfinished(RECORD_TWO_PLAYERS), true);
        if (answer == START_LEFT) {
            return;
        }
        if (answer == START_LIST && choose_saved_game()) {
            run_game();
            return;
        }
    }
    begin_record(answer == START_CONTINUE);
    run_game();
}

bool play_saved_game(const char *path) {
    prepare_game(TWO_PLAYER_GAME);
    if (open_saved_game(path) != nullptr) {
        return false;
    }
    run_game();
    return true;
}

static Players computer_players(int player_brown, int level) {
    const char *computer = name_computer(level, computer_name);
    return Players{RECORD_COMPUTER, player_brown == 1 ? computer : PLAYER_NAME,
                   player_brown == 1 ? PLAYER_NAME : computer, player_brown == 1};
}

// The computer's strength as its record names it; normal for a name of no level.
static int recorded_level() {
    const char *computer = game_players.player_is_brown ? record_header.white : record_header.brown;
    char name[PLAYER_NAME_SIZE];
    for (int level = LEVEL_EASY; level <= LEVEL_HARD; ++level) {
        if (std::strcmp(computer, name_computer(level, name)) == 0) {
            return level;
        }
    }
    return LEVEL_NORMAL;
}

// An unfinished game is offered first; N goes on to the choice of side and strength.
void play_computer_game() {
    prepare_game(computer_players(0, LEVEL_NORMAL));
    const int answer =
        find_unfinished(RECORD_COMPUTER) ? show_start_screen(true, false) : START_NEW;
    if (answer == START_LEFT) {
        return;
    }
    if (answer == START_CONTINUE) {
        begin_record(true);
        start_computer_game(game_players.player_is_brown ? 0 : 1, recorded_level());
        run_game();
        return;
    }
    if (close_requested.load() != 0 || choose_computer_game() == 0) {
        return;
    }
    game_players = computer_players(computer_side == 0 ? 1 : 0, computer_level);
    begin_record(false);
    run_game();
}

void poll_tick() {
    poll_due = 1;
}
