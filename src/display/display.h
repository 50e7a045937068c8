#pragma once

#include <atomic>

struct BITMAP;

// Every screen is composed as a picture of this size, however the screen shows it.
constexpr int DISPLAY_WIDTH = 640;
constexpr int DISPLAY_HEIGHT = 480;

// What moves advances by fixed steps, independent of the frames drawn; frames are drawn no faster
// than the eye and the display follow.
constexpr int PACE_STEPS_PER_SECOND = 250;
// After a stall (a suspended laptop, a debugger) the rest is dropped rather than raced through.
constexpr int PACE_MAX_STEPS_PER_PASS = 8;
constexpr int PACE_MAX_FRAMES_PER_SECOND = 60;
constexpr long long PACE_MICROSECONDS_PER_SECOND = 1000000;

// The pace of the screen on show, as times of pace_clock.
struct Pace {
    long long steps_done_to;  // steps are run or dropped up to here
    long long frame_due;      // the next frame may be drawn from here on
    long long frame_interval; // at least this long between frames, on average
    long long second_began;   // the second whose frames are being counted
    int frames_this_second;
    int frames_last_second; // what the frame-rate readout shows; 0 before a whole second
};

extern Pace pace;

// Microseconds on a monotonic clock; tests put their own clock here.
extern long long (*pace_clock)();

// Set by SIGTERM or SIGINT: every screen ends at its next pass and the program shuts down.
extern std::atomic<int> close_requested;

// Bookkeeping over a given time, with no sleeping and no library.

// A new screen: no steps due, a frame due now, the readout hidden. A refresh rate of 0 is unknown.
void start_pace(long long now, int refresh_rate);
// The steps due by `now`, at most PACE_MAX_STEPS_PER_PASS; any beyond are dropped.
int take_due_steps(long long now);
// Microseconds until the next frame may be drawn; 0 or less when it may be drawn now.
long long time_to_frame(long long now);
// A frame was drawn at `now`.
void count_frame(long long now);

// The screen's side.

// Starts the pace of a new screen on the real clock and the display's refresh rate.
void begin_screen();
// Sleeps until the next frame is due or a close is requested; returns the steps now due.
int wait_for_frame();
// Shows a finished DISPLAY_WIDTH x DISPLAY_HEIGHT picture on the screen and counts the frame.
void present_picture(BITMAP *picture);
// Shows an empty picture.
void present_blank();
void destroy_blank();
// Lets SIGTERM and SIGINT set close_requested instead of killing the program.
void catch_close_signals();
