#include "game_loop.h"

#include "display/display.h"

#include "computer_start.h"
#include "computer_turn.h"
#include "input.h"
#include "key_presses.h"
#include "particles.h"
#include "play_state.h"
#include "presses.h"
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

BITMAP *back_buffer = nullptr;
BITMAP *background = nullptr;

static constexpr const char *START_PROMPT = "press a button to start";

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

// A button already down ends the screen before anything is drawn; a press however short ends it.
static void show_start_screen() {
    const unsigned presses_before = button_presses.load();
    begin_screen();
    while (!button_down_on_picture() && button_presses.load() == presses_before &&
           close_requested.load() == 0) {
        wait_for_frame();
        acquire_bitmap(back_buffer);
        blit(background, back_buffer, 0, 0, 0, 0, SCREEN_WIDTH, SCREEN_HEIGHT);
        textout_ex(back_buffer, font, START_PROMPT,
                   TEXT_CENTRE_X - text_length(font, START_PROMPT) / 2,
                   START_PROMPT_Y - text_height(font) / 2, -1, COLOUR_MASK);
        release_bitmap(back_buffer);
        present_picture(back_buffer);
    }
}

// Everything that moves advances by one step.
static void run_step() {
    update_particles();
    if (slide_kind > 0) {
        step_slide();
    }
}

// Each pass sleeps until a frame is due, draws it and then runs the steps due by then, so that a
// move committed by a step shows together with the turn it passes.
static void run_play_loop() {
    begin_screen();
    while (quit_requested == 0 && close_requested.load() == 0) {
        const int steps = wait_for_frame();
        click_pending = 0;
        pointer_position(&cursor_x, &cursor_y);
        set_text_line(turn_line, brown_to_move == 1 ? "brown's turn" : "white's turn");
        if (poll_due == 1) {
            poll_input();
        }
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

static void prepare_game() {
    reset_game();
    set_palette(asset_palette());
    setup_board();
    if (back_buffer == nullptr) {
        back_buffer = create_bitmap_ex(8, SCREEN_WIDTH, SCREEN_HEIGHT);
        if (back_buffer == nullptr) {
            die_in_text_mode("Couldn't create the play screen's bitmap");
        }
    }
    background = asset_bitmap(ASSET_BACKGROUND);
}

// From the end of a start screen to the end of the game; the kind of game, and the computer's
// side and strength, are known from here on.
static void run_game() {
    rest(SCREEN_PAUSE_MS);
    // The press that ended the start screen, and any before it, are no clicks on the board; keys
    // pressed before the play screen do nothing on it.
    forget_presses();
    forget_key_presses();
    burst_particles();
    set_text_line(turn_line, "white's turn");
    install_int(poll_tick, 100);

    run_play_loop();
    end_computer_game();

    // The ESC that ended the game must not reach the menu, however long it is held; meanwhile the
    // last frame stays up.
    wait_for_esc_release();
    clear_keybuf();
    remove_int(poll_tick);
    quit_requested = 0;
    click_pending = 0;
    highlight_x = 0;
    highlight_y = 0;
    slide_kind = SLIDE_NONE;
}

void play_game() {
    prepare_game();
    show_start_screen();
    run_game();
}

void play_computer_game() {
    prepare_game();
    if (choose_computer_game() == 1) {
        run_game();
    }
}

void poll_tick() {
    poll_due = 1;
}
