#pragma once

constexpr const char *SCREENSHOT_FILE_NAME = "screenshot.bmp";

// Turns the keys held down now, and the action keys pressed since the last poll, into actions.
void poll_input();

// Every pass, so that a click acts in the frame after it: one queued press of the left button
// becomes the pass's click.
void take_click();

// The library's mouse callback, installed for the whole run: counts presses and queues left ones.
void note_mouse_event(int flags);

// Returns once the key is up for good, so that its auto-repeat reaches no screen that follows.
void wait_for_key_release(int scancode);

// Writes the picture shown last, as the game drew it, to SCREENSHOT_FILE_NAME and reports the
// outcome in notice_line.
void save_screenshot();
