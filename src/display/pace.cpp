#include "display.h"

Pace pace{};

static constexpr long long STEP_MICROSECONDS = PACE_MICROSECONDS_PER_SECOND / PACE_STEPS_PER_SECOND;

void start_pace(long long now, int refresh_rate) {
    const int rate = refresh_rate > 0 && refresh_rate < PACE_MAX_FRAMES_PER_SECOND
                         ? refresh_rate
                         : PACE_MAX_FRAMES_PER_SECOND;
    pace.steps_done_to = now;
    pace.frame_due = now;
    // Rounded up, so that no second holds one frame more than the rate.
    pace.frame_interval = (PACE_MICROSECONDS_PER_SECOND + rate - 1) / rate;
    pace.second_began = now;
    pace.frames_this_second = 0;
    pace.frames_last_second = 0;
}

int take_due_steps(long long now) {
    const long long due = (now - pace.steps_done_to) / STEP_MICROSECONDS;
    if (due <= 0) {
        return 0;
    }
    pace.steps_done_to += due * STEP_MICROSECONDS;
    return due < PACE_MAX_STEPS_PER_PASS ? static_cast<int>(due) : PACE_MAX_STEPS_PER_PASS;
}

long long time_to_frame(long long now) {
    return pace.frame_due - now;
}

// The next frame comes a whole interval after this one, however late this one came: a late frame
// is never made up by an early one, so no second holds more frames than the rate and no burst
// follows a stall.
void count_frame(long long now) {
    pace.frame_due = (now > pace.frame_due ? now : pace.frame_due) + pace.frame_interval;
    if (now - pace.second_began >= PACE_MICROSECONDS_PER_SECOND) {
        const bool stalled = now - pace.second_began >= 2 * PACE_MICROSECONDS_PER_SECOND;
        pace.frames_last_second = stalled ? 0 : pace.frames_this_second;
        pace.frames_this_second = 0;
        pace.second_began = stalled ? now : pace.second_began + PACE_MICROSECONDS_PER_SECOND;
    }
    ++pace.frames_this_second;
}
