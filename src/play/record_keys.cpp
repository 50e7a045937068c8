/*
 * Turns buffered keys into record actions, board cursor moves and flags for the caller.
 * note_shifted_key rewrites a code as it enters the buffer, and read_record_keys later drains the
 * buffer and sorts what it finds through record_key_action.
 */
#include "record_keys.h"

#include <allegro.h>

#include "board_keys.h"
#include "display/display.h"
#include "takeback.h"

// What the control keys type, Shift held or not.
static constexpr int CONTROL_Y = 25;
static constexpr int CONTROL_Z = 26;
static constexpr int CHARACTER_BITS = 0xff;

int record_key_action(int code) {
    const int character = code & CHARACTER_BITS;
    const int scancode = code >> 8;
    if (scancode == KEY_BACKSPACE || character == CONTROL_Z) {
        return RECORD_KEY_TAKE_BACK;
    }
    if (scancode == KEY_HOME || scancode == KEY_END) {
        return scancode == KEY_HOME ? RECORD_KEY_TO_START : RECORD_KEY_TO_END;
    }
    return character == CONTROL_Y ? RECORD_KEY_PUT_BACK : RECORD_KEY_NONE;
}

// Runs on the library's input thread and reads only the library's own shift state.
int note_shifted_key(int code) {
    const bool shift = (key_shifts & KB_SHIFT_FLAG) != 0;
    // Both forms of Ctrl+Z type 26, so record_key_action could not tell them apart; the rewritten
    // code reads as a put-back.
    return shift && (code & CHARACTER_BITS) == CONTROL_Z ? KEY_Y << 8 | CONTROL_Y : code;
}

TypedKeys read_record_keys() {
    TypedKeys typed{false, false, false};
    while (keypressed()) {
        const int code = readkey();
        const int scancode = code >> 8;
        typed.enter = typed.enter || ((scancode == KEY_ENTER || scancode == KEY_ENTER_PAD) &&
                                      !is_screen_switch_key(scancode, key_shifts));
        typed.moves_page = typed.moves_page || scancode == KEY_R;
        const int action = record_key_action(code);
        queue_record_key(action);
        if (action == RECORD_KEY_NONE) {
            // The call stands first so that it runs for every key passed on; after typed.act, a
            // true flag would skip it and lose cursor moves.
            typed.act = board_cursor_key(code) || typed.act;
        }
    }
    return typed;
}
