#include <allegro.h>

#include <chrono>
#include <initializer_list>
#include <thread>

#include "display.h"

static long long steady_microseconds() {
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

long long (*pace_clock)() = steady_microseconds;

void begin_screen() {
    start_pace(pace_clock(), get_refresh_rate());
}

static bool switch_key_was_down = false;

// On the key's press, not while it is held.
static void switch_on_key() {
    bool down = false;
    for (const int scancode : {KEY_F11, KEY_ENTER}) {
        down = down || (key[scancode] != 0 && is_screen_switch_key(scancode, key_shifts));
    }
    if (down && !switch_key_was_down) {
        switch_screen();
        // The key's release may come while no window of the game has the keyboard, and a key
        // the library thinks held would take the next press.
        key[KEY_F11] = 0;
        key[KEY_ENTER] = 0;
    }
    switch_key_was_down = down;
}

// Sleeps to the microsecond: the library's rest counts whole milliseconds, and every one it
// oversleeps costs frames, as a late frame is not made up.
int wait_for_frame() {
    switch_on_key();
    long long wait = time_to_frame(pace_clock());
    while (wait > 0 && close_requested.load() == 0) {
        std::this_thread::sleep_for(std::chrono::microseconds(wait));
        wait = time_to_frame(pace_clock());
    }
    return take_due_steps(pace_clock());
}
