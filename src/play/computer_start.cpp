/*
 * Runs a frame loop that lets the player pick a side and a strength before a game against the
 * computer. One ComputerChoice is loaded, changed by clicks and keys, drawn again each frame from
 * a single table of boxes, and saved only when the game starts. The click and key handlers return
 * an outcome, and any outcome but GOING_ON ends the loop. The drawing and the hit test read the
 * same table, so a box moved there moves in both.
 */
#include "computer_start.h"

#include <allegro.h>

#include "computer_turn.h"
#include "display/display.h"
#include "game_loop.h"
#include "input.h"
#include "play_state.h"
#include "presses.h"
#include "render.h"
#include "rules/board.h"
#include "screen_layout.h"
#include "shell/computer_choice.h"

namespace {
// For a side, value is what player_brown takes (0 white, 1 brown); for a strength it is a LEVEL_
// constant.
struct ChoiceBox {
    int left;
    int top;
    int width;
    const char *label;
    bool side; // a side, else a strength
    int value;
};
} // namespace

static constexpr const char *PROMPT = "click the board or press Enter";
static constexpr int BOX_HEIGHT = 20;
static constexpr int HEADING_GAP = 14;
static constexpr int SIDE_TOP = 110;
static constexpr int LEVEL_TOP = 180;
// Inside the frame of the upper tray, which is empty before the game.
static constexpr int BOXES_LEFT = 450;
// Steel rims; the chosen box gold with black letters, as a lit menu button.
static constexpr int COLOUR_BOX_RIM = 226;
static constexpr int COLOUR_CHOSEN = 165;
static constexpr int COLOUR_CHOSEN_TEXT = 251;

// Both rows span 160 pixels with gaps of 4: 78 + 4 + 78 above, 50 + 4 + 56 + 4 + 46 below. Keep
// the boxes from overlapping, since a click is tested against each of them.
static const ChoiceBox CHOICE_BOXES[] = {
    {BOXES_LEFT, SIDE_TOP, 78, "white", true, 0},
    {BOXES_LEFT + 82, SIDE_TOP, 78, "brown", true, 1},
    {BOXES_LEFT, LEVEL_TOP, 50, "easy", false, LEVEL_EASY},
    {BOXES_LEFT + 54, LEVEL_TOP, 56, "normal", false, LEVEL_NORMAL},
    {BOXES_LEFT + 114, LEVEL_TOP, 46, "hard", false, LEVEL_HARD},
};

static bool is_chosen(const ChoiceBox &box, const ComputerChoice &choice) {
    return box.value == (box.side ? choice.player_brown : choice.level);
}

// The conditional yields the field itself, not a copy, so the assignment changes the choice.
static void choose(const ChoiceBox &box, ComputerChoice &choice) {
    (box.side ? choice.player_brown : choice.level) = box.value;
}

static void draw_box(const ChoiceBox &box, bool chosen) {
    // The rectangle calls include both corners, hence the -1: a box at 450 of width 78 covers
    // columns 450 to 527.
    const int right = box.left + box.width - 1;
    const int bottom = box.top + BOX_HEIGHT - 1;
    rectfill(back_buffer, box.left, box.top, right, bottom, chosen ? COLOUR_CHOSEN : COLOUR_MASK);
    rect(back_buffer, box.left, box.top, right, bottom, COLOUR_BOX_RIM);
    textout_centre_ex(back_buffer, font, box.label, box.left + box.width / 2,
                      box.top + (BOX_HEIGHT - text_height(font)) / 2,
                      chosen ? COLOUR_CHOSEN_TEXT : COLOUR_FONT, -1);
}

static void draw_choice_screen(const ComputerChoice &choice) {
    acquire_bitmap(back_buffer);
    // Copying the whole background wipes the last frame's pointer and highlight.
    blit(background, back_buffer, 0, 0, 0, 0, SCREEN_WIDTH, SCREEN_HEIGHT);
    textout_ex(back_buffer, font, "You play (W/B)", BOXES_LEFT, SIDE_TOP - HEADING_GAP, COLOUR_FONT,
               COLOUR_MASK);
    textout_ex(back_buffer, font, "Strength (1/2/3)", BOXES_LEFT, LEVEL_TOP - HEADING_GAP,
               COLOUR_FONT, COLOUR_MASK);
    for (const ChoiceBox &box : CHOICE_BOXES) {
        draw_box(box, is_chosen(box, choice));
    }
    textout_ex(back_buffer, font, PROMPT, TEXT_CENTRE_X - text_length(font, PROMPT) / 2,
               START_PROMPT_Y - text_height(font) / 2, COLOUR_FONT, COLOUR_MASK);
    pointer_position(&cursor_x, &cursor_y);
    draw_cursor();
    release_bitmap(back_buffer);
    present_picture(back_buffer);
}

static bool on_board(int x, int y) {
    return x >= BOARD_LEFT && x < BOARD_LEFT + BOARD_SIDE * SQUARE_PIXELS && y >= BOARD_TOP &&
           y < BOARD_TOP + BOARD_SIDE * SQUARE_PIXELS;
}

static constexpr int GOING_ON = 0;
static constexpr int STARTING = 1;
static constexpr int LEAVING = 2;

// Reads click_x and click_y, so call it only after take_press() has returned 1.
static int take_click(ComputerChoice &choice) {
    if (on_board(click_x, click_y)) {
        return STARTING;
    }
    for (const ChoiceBox &box : CHOICE_BOXES) {
        if (click_x >= box.left && click_x < box.left + box.width && click_y >= box.top &&
            click_y < box.top + BOX_HEIGHT) {
            choose(box, choice);
        }
    }
    return GOING_ON;
}

// Call only when keypressed() is true, as ureadkey waits on an empty buffer. Keys are told apart
// by scancode, so Shift makes no difference.
static int take_key(ComputerChoice &choice) {
    int scancode = 0;
    ureadkey(&scancode);
    switch (scancode) {
    case KEY_W:
        choice.player_brown = 0;
        break;
    case KEY_B:
        choice.player_brown = 1;
        break;
    case KEY_1:
        choice.level = LEVEL_EASY;
        break;
    case KEY_2:
        choice.level = LEVEL_NORMAL;
        break;
    case KEY_3:
        choice.level = LEVEL_HARD;
        break;
    case KEY_ENTER:
    case KEY_ENTER_PAD:
        return STARTING;
    case KEY_ESC:
        return LEAVING;
    default:
        break;
    }
    return GOING_ON;
}

int choose_computer_game() {
    ComputerChoice choice = load_computer_choice();
    // The press and the keys that left the menu belong to it.
    forget_presses();
    clear_keybuf();
    // Alt+Enter switches the screen and starts nothing.
    keyboard_callback = drop_screen_switch_key;
    begin_screen();
    int outcome = GOING_ON;
    // Both inner loops test the outcome too, so input queued behind a deciding click or key cannot
    // alter the choice.
    while (outcome == GOING_ON && close_requested.load() == 0) {
        wait_for_frame();
        while (outcome == GOING_ON && take_press() == 1) {
            outcome = take_click(choice);
        }
        while (outcome == GOING_ON && keypressed()) {
            outcome = take_key(choice);
        }
        draw_choice_screen(choice);
    }
    keyboard_callback = nullptr;
    // Neither the menu nor the game may see the keys that ended this screen.
    wait_for_key_release(KEY_ESC);
    clear_keybuf();
    // A close request ends the loop with the outcome still GOING_ON, so it leaves here just as ESC
    // does, with the changed choice unsaved.
    if (outcome != STARTING) {
        return 0;
    }
    save_computer_choice(choice);
    // The computer takes the other side: a player with brown (1) gives it side 0, white.
    start_computer_game(choice.player_brown == 1 ? 0 : 1, choice.level);
    return 1;
}
