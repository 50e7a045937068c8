/*
 * Splits a buffered key code into scancode and character and passes it to the board cursor; the
 * result is true only when Enter or Space finds a square to act on.
 */
#include "board_keys.h"

#include <allegro.h>

#include "board_cursor.h"
#include "display/display.h"

static constexpr int CHARACTER_BITS = 0xff;
// Below it the control characters, which name no square.
static constexpr int FIRST_PRINTABLE = '!';

bool board_cursor_key(int code) {
    const int scancode = code >> 8;
    const int character = code & CHARACTER_BITS;
    switch (scancode) {
    case KEY_LEFT:
        step_board_cursor(-1, 0);
        return false;
    case KEY_RIGHT:
        step_board_cursor(1, 0);
        return false;
    case KEY_UP:
        step_board_cursor(0, -1);
        return false;
    case KEY_DOWN:
        step_board_cursor(0, 1);
        return false;
    case KEY_ENTER:
    case KEY_ENTER_PAD:
        // The screen-switch test comes first, so Alt+Enter leaves a half-typed name as it was.
        return !is_screen_switch_key(scancode, key_shifts) && enter_typed_square();
    case KEY_SPACE:
        return act_on_shown_cursor();
    default:
        break;
    }
    // The keypad's digits steer the sparks and type no row.
    if (scancode >= KEY_0_PAD && scancode <= KEY_9_PAD) {
        return false;
    }
    // Control characters such as Backspace fail this test and leave the typed name unchanged.
    if (character >= FIRST_PRINTABLE && character < 127) {
        type_square_character(character);
    }
    return false;
}
