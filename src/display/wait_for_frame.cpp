#include <allegro.h>

#include <chrono>
#include <initializer_list>
#include <thread>

#include "display.h"
#include "key_presses.h"

static long long steady_microseconds() {
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

long long (*pace_clock)() = steady_microseconds;

void begin_screen() {
    start_pace(pace_clock(), get_refresh_rate());
}

// One tap a frame, each counted by the keyboard callback.
static void switch_on_key() {
    if (!take_screen_switch_press()) {
        return;
    }
    switch_screen();
    // The key's release may come while no window of the game has the keyboard, and a key the
    // library thinks held would take the next press.
    for (const int scancode : {KEY_F11, KEY_ENTER}) {
        key[scancode] = 0;
        forget_key_down(scancode);
    }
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
