#include "input.h"

#include <allegro.h>

#include <chrono>

#include "computer_turn.h"
#include "display/display.h"
#include "display/key_presses.h"
#include "legal_marks.h"
#include "particles.h"
#include "play_state.h"
#include "presses.h"
#include "rules/game_state.h"
#include "rules/log.h"
#include "sound/sound.h"

namespace {
struct SteeringKey {
    int key;
    int *word;
    int bit;
};
} // namespace

// In the order the poll tests them.
static const SteeringKey STEERING_KEYS[] = {
    {KEY_A, &second_steering, STEER_LEFT},    {KEY_D, &second_steering, STEER_RIGHT},
    {KEY_S, &second_steering, STEER_DOWN},    {KEY_W, &second_steering, STEER_UP},
    {KEY_4_PAD, &first_steering, STEER_LEFT}, {KEY_6_PAD, &first_steering, STEER_RIGHT},
    {KEY_2_PAD, &first_steering, STEER_DOWN}, {KEY_8_PAD, &first_steering, STEER_UP},
};

// A key acts at a poll while it is down, and once for a press since the last poll however short;
// a press held across the poll acts once, not twice.
static bool key_acts(int scancode) {
    const bool pressed = take_key_press(scancode) == 1;
    return pressed || key[scancode] != 0;
}

void poll_input() {
    first_steering = 0;
    second_steering = 0;
    if (key_acts(KEY_ESC)) {
        quit_requested = 1;
    }
    if (key_acts(KEY_F12)) {
        save_screenshot();
    }
    for (const SteeringKey &steering : STEERING_KEYS) {
        if (key[steering.key]) {
            *steering.word |= steering.bit;
        }
    }
    if (key_acts(KEY_TAB)) {
        burst_particles();
    }
    // Settings flip once for each press, however long it is held.
    if (take_key_press(KEY_L) == 1) {
        toggle_legal_marks();
    }
    if (take_key_press(KEY_M) == 1) {
        toggle_sound();
    }
    // The log line comes as for any key that acts; a hint only once a press.
    const bool help_pressed = take_key_press(KEY_F1) == 1;
    if (help_pressed || key[KEY_F1] != 0) {
        log_line("request for help, but not yet done. Heheheh");
    }
    if (help_pressed) {
        request_hint();
    }
    poll_due = 0;
}

void take_click() {
    click_pending = take_press();
}

// The library has already moved mouse_x, mouse_y to where the button went down. A press on the
// border around the picture is no press at all.
void note_mouse_event(int flags) {
    int x = 0;
    int y = 0;
    if (!picture_point(mouse_x, mouse_y, &x, &y)) {
        return;
    }
    if ((flags & (MOUSE_FLAG_LEFT_DOWN | MOUSE_FLAG_RIGHT_DOWN | MOUSE_FLAG_MIDDLE_DOWN)) != 0) {
        button_presses.fetch_add(1);
    }
    if ((flags & MOUSE_FLAG_LEFT_DOWN) != 0) {
        record_press(x, y);
    }
}

// X repeats a held key as a release and a press at once: a key is up only once it has stayed up for
// longer than a repeat takes.
constexpr auto KEY_SETTLE = std::chrono::milliseconds(100);

void wait_for_key_release(int scancode) {
    auto up_since = std::chrono::steady_clock::now();
    while (close_requested.load() == 0) {
        const auto now = std::chrono::steady_clock::now();
        if (key[scancode]) {
            up_since = now;
        } else if (now - up_since >= KEY_SETTLE) {
            return;
        }
        rest(1);
    }
}
