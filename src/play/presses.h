#pragma once

#include <atomic>

// Mouse presses as the library's mouse callback sees them, handed over to the main thread. The
// callback runs on the library's input thread, so everything here is a lock-free atomic.

// Left presses waiting for the play screen; one more finds the queue full and is dropped.
constexpr int PRESS_QUEUE_SIZE = 16;

// Presses of any button since the program started; a page waits for it to change.
extern std::atomic<unsigned> button_presses;

// Input thread: queues a press of the left button where it went down.
void record_press(int x, int y);

// Main thread: moves the oldest queued press into click_x, click_y; 1 if there was one, else 0.
int take_press();

// Main thread: drops every press queued so far.
void forget_presses();
