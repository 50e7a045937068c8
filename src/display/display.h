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

// Set by SIGTERM, SIGINT, SIGHUP or the window's close button: every screen ends at its next pass
// and the program shuts down.
extern std::atomic<int> close_requested;

// Where the picture lies on the screen: each of its pixels drawn as a square of `factor` screen
// pixels, its top-left corner at (left, top), and black around it.
struct Placement {
    int factor;
    int left;
    int top;
};

// A window keeps this much of the desktop's height free for a title bar and a panel.
constexpr int DISPLAY_WINDOW_ROOM = 96;
// The screen's colours for the picture's, its scaled copy made by the game itself.
constexpr int DISPLAY_SCREEN_DEPTH = 32;

// The largest whole factor at which the picture fits into width x height; at least 1.
int fitting_scale(int width, int height);
// The picture at `factor`, centred on a screen of width x height.
Placement place_picture(int screen_width, int screen_height, int factor);
// The picture's pixel under a screen point, or beyond the picture's edges for the border.
void screen_to_picture(const Placement &placement, int x, int y, int *picture_x, int *picture_y);
bool inside_picture(int picture_x, int picture_y);

// The placement on the screen now; the mouse callback reads it, so it is kept in atomics.
Placement current_placement();
void set_placement(const Placement &placement);
// Maps a screen point to the picture; false, and nothing stored, for a point on the border.
bool picture_point(int x, int y, int *picture_x, int *picture_y);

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
// The picture shown last, as the game drew it.
BITMAP *shown_picture();
// The screen was set anew: the next picture is sent whole.
void forget_shown_rows();
// Shows an empty picture.
void present_blank();
void destroy_blank();
// Lets SIGTERM, SIGINT and SIGHUP set close_requested instead of killing the program.
void catch_close_signals();
// The library puts handlers of its own on these signals when it starts, which end the program at
// once wherever it is. Held from before its start, a signal waits, and is caught by the game's own
// handlers put back on release; threads the library starts meanwhile never take it.
void hold_close_signals();
void release_close_signals();

// How the game asks for its screen.
struct ScreenChoice {
    bool full_screen;
    int scale; // 0: the largest that fits
};

// Sets the graphics mode for `choice`, stepping down to 1x and then to a plain 8-bit window when a
// mode fails, each step logged; false once nothing could be set. Keeps the palette.
bool open_screen(const ScreenChoice &choice);
// The same, or the library's message, two log lines and exit status 1.
void open_screen_or_die(const ScreenChoice &choice);
// Opens the other of full screen and window; a failure ends the program as above.
void switch_screen();
// The screen open now.
ScreenChoice current_screen_choice();
// F11 and Alt+Enter switch between full screen and a window.
bool is_screen_switch_key(int scancode, int shifts);
// A keyboard_callback for a screen that reads its keys from the buffer: a key that switches the
// screen is dropped as it goes down, while Alt is surely still held.
int drop_screen_switch_key(int code);
// Called on each switch made with the keys, to remember the choice.
extern void (*on_screen_switched)(bool full_screen);
// Names the window, gives it the game's icon and lets its close button set close_requested;
// before the first mode is set.
void prepare_window();
// Where the pointer is now, in the picture's pixels; beyond its edges while on the border.
void pointer_position(int *x, int *y);
// A button is held with the pointer on the picture, not on the border around it.
bool button_down_on_picture();
// Lets the dialog manager read the pointer in the picture's pixels.
void hook_gui_pointer();
