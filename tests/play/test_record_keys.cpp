/*
 * Checks which action on the game record a buffered key asks for. Each case passes through
 * note_shifted_key while its shift flags are set, and the value that returns then goes to
 * record_key_action after the flags are cleared.
 */
#include <allegro.h>
#include <gtest/gtest.h>

#include "play/record_keys.h"
#include "play/takeback.h"

namespace {

struct KeyCase {
    const char *name;
    int scancode;
    int character;
    int shifts; // as the key goes down
    int action;
};

// What readkey returns: the scancode above the character the key types.
int typed(const KeyCase &c) {
    // Backspace and Ctrl+H both type character 8, so only the scancode above the low byte tells
    // them apart.
    return c.scancode << 8 | c.character;
}

TEST(RecordKeys, EachKeyAsksForItsActionWhateverShiftDidByTheTimeItIsRead) {
    const KeyCase cases[] = {
        {"Backspace", KEY_BACKSPACE, 8, 0, RECORD_KEY_TAKE_BACK},
        {"Shift+Backspace", KEY_BACKSPACE, 8, KB_SHIFT_FLAG, RECORD_KEY_TAKE_BACK},
        {"Ctrl+Z", KEY_Z, 26, KB_CTRL_FLAG, RECORD_KEY_TAKE_BACK},
        {"Ctrl+Y", KEY_Y, 25, KB_CTRL_FLAG, RECORD_KEY_PUT_BACK},
        {"Ctrl+Shift+Z", KEY_Z, 26, KB_CTRL_FLAG | KB_SHIFT_FLAG, RECORD_KEY_PUT_BACK},
        {"Ctrl+Shift+Y", KEY_Y, 25, KB_CTRL_FLAG | KB_SHIFT_FLAG, RECORD_KEY_PUT_BACK},
        {"Z", KEY_Z, 'z', 0, RECORD_KEY_NONE},
        {"Shift+Z", KEY_Z, 'Z', KB_SHIFT_FLAG, RECORD_KEY_NONE},
        {"Y", KEY_Y, 'y', 0, RECORD_KEY_NONE},
        {"N", KEY_N, 'n', 0, RECORD_KEY_NONE},
        {"Ctrl+H, which types a backspace", KEY_H, 8, KB_CTRL_FLAG, RECORD_KEY_NONE},
        {"Home", KEY_HOME, 0, 0, RECORD_KEY_TO_START},
        {"End", KEY_END, 0, 0, RECORD_KEY_TO_END},
        {"Escape", KEY_ESC, 27, 0, RECORD_KEY_NONE},
    };
    for (const KeyCase &c : cases) {
        SCOPED_TRACE(c.name);
        key_shifts = c.shifts;
        const int buffered = note_shifted_key(typed(c));
        // Shift is let go before the key is read. Ctrl+Z and Ctrl+Shift+Z both type 26, so the
        // buffered value itself must carry the difference.
        key_shifts = 0;
        EXPECT_EQ(record_key_action(buffered), c.action);
    }
}

} // namespace
