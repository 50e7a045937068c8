#include <allegro.h>

#include <chrono>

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

// The sleep is cut into whole milliseconds, rounded up, so the loop never spins on a remainder.
int wait_for_frame() {
    long long wait = time_to_frame(pace_clock());
    while (wait > 0 && close_requested.load() == 0) {
        rest(static_cast<unsigned>((wait + 999) / 1000));
        wait = time_to_frame(pace_clock());
    }
    return take_due_steps(pace_clock());
}
