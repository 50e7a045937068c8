#include "game_loop.h"

#include <cstring>

#include "display/display.h"

#include "input.h"
#include "particles.h"
#include "play_state.h"
#include "presses.h"
#include "record/record_file.h"
#include "record/record_reader.h"
#include "record_keys.h"
#include "render.h"
#include "rules/board.h"
#include "rules/game_state.h"
#include "screen_layout.h"
#include "selection.h"
#include "shell/asset_table.h"
#include "shell/assets.h"
#include "shell/fatal.h"
#include "shell/pages.h"
#include "slide.h"
#include "takeback.h"

BITMAP *back_buffer = nullptr;
BITMAP *background = nullptr;

static constexpr const char *START_PROMPT = "press a button to start";
static constexpr int START_PROMPT_Y = 438;
static constexpr const char *UNFINISHED_NOTE = "a game was left unfinished";
static constexpr const char *CONTINUE_PROMPT = "click: continue it   N: new game";

static void reset_game() {
    brown_to_move = 0;
    game_result = RESULT_NONE;
    brown_taken = 0;
    white_taken = 0;
    piece_selected = 0;
    selected_kind = SLIDE_NONE;
    set_text_line(result_line, "");
    set_text_line(event_line, "");
}

static void draw_centred(const char *text, int y) {
    textout_ex(back_buffer, font, text, TEXT_CENTRE_X - text_length(font, text) / 2,
               y - text_height(font) / 2, -1, COLOUR_MASK);
}

// A button already down ends the screen before anything is drawn. With an unfinished game a button
// continues it and N starts a new one; true when it continues.
static bool show_start_screen(bool unfinished) {
    begin_screen();
    bool new_game = false;
    while (mouse_b == 0 && close_requested.load() == 0 && !new_game) {
        wait_for_frame();
        acquire_bitmap(back_buffer);
        blit(background, back_buffer, 0, 0, 0, 0, SCREEN_WIDTH, SCREEN_HEIGHT);
        if (unfinished) {
            draw_centred(UNFINISHED_NOTE, START_PROMPT_Y - 2 * text_height(font));
        }
        draw_centred(unfinished ? CONTINUE_PROMPT : START_PROMPT, START_PROMPT_Y);
        release_bitmap(back_buffer);
        present_picture(back_buffer);
        new_game = unfinished && new_game_typed();
    }
    return unfinished && !new_game;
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
        report_save(start_record(game_players.record_kind, game_players.white, game_players.brown));
    }
}

// Everything that moves advances by one step.
static void run_step() {
    update_particles();
    if (slide_kind > 0) {
        step_slide();
        if (slide_kind == SLIDE_NONE) {
            record_committed_move();
        }
    }
}

// Each pass sleeps until a frame is due, draws it and then runs the steps due by then, so that a
// move committed by a step shows together with the turn it passes.
static void run_play_loop() {
    begin_screen();
    while (quit_requested == 0 && close_requested.load() == 0) {
        const int steps = wait_for_frame();
        click_pending = 0;
        cursor_x = mouse_x;
        cursor_y = mouse_y;
        // Before the turn line, which a take-back or put-back passes.
        read_record_keys();
        act_on_record_keys();
        set_text_line(turn_line, brown_to_move == 1 ? "brown's turn" : "white's turn");
        if (poll_due == 1) {
            poll_input();
        }
        handle_pending_click();
        render_frame();
        for (int step = 0; step < steps; ++step) {
            run_step();
        }
    }
}

void play_game(const Players &players) {
    game_players = players;
    reset_game();
    set_color_depth(8);
    set_palette(asset_palette());
    setup_board();
    if (back_buffer == nullptr) {
        back_buffer = create_system_bitmap(SCREEN_WIDTH, SCREEN_HEIGHT);
        if (back_buffer == nullptr) {
            die_in_text_mode("Couldn't create system bitmap");
        }
    }
    background = asset_bitmap(ASSET_BACKGROUND);
    const bool unfinished = find_unfinished(players.record_kind);
    // Keys typed in the menu are no answer to the start screen, nor take-backs.
    clear_keybuf();
    const bool continues = show_start_screen(unfinished);
    begin_record(continues);
    rest(SCREEN_PAUSE_MS);
    clear_keybuf();
    // The press that ended the start screen, and any before it, are no clicks on the board.
    forget_presses();
    burst_particles();
    set_text_line(turn_line, "white's turn");
    install_int(poll_tick, 100);
    keyboard_callback = note_shifted_key;

    run_play_loop();

    // The ESC that ended the game must not reach the menu, however long it is held; meanwhile the
    // last frame stays up.
    wait_for_esc_release();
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

void poll_tick() {
    poll_due = 1;
}
