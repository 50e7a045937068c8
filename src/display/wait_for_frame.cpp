#include <allegro.h>

#include <chrono>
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

// Sleeps to the microsecond: the library's rest counts whole milliseconds, and every one it
// oversleeps costs frames, as a late frame is not made up.
int wait_for_frame() {
    long long wait = time_to_frame(pace_clock());
    while (wait > 0 && close_requested.load() == 0) {
        std::this_thread::sleep_for(std::chrono::microseconds(wait));
        wait = time_to_frame(pace_clock());
    }
    return take_due_steps(pace_clock());
}
