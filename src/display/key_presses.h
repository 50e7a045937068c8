#pragma once

// Key presses as the library's low-level keyboard callback sees them, so that a tap shorter than
// the time between two looks at key[] still counts. The callback runs on the library's input
// thread, so everything it touches is a lock-free atomic.

// Input thread: the library's keyboard_lowlevel_callback, installed for the whole run. A scancode
// with its top bit set is a release; the repeats of a held key are no new presses.
void note_key_event(int scancode);

// Main thread: 1 if the key with this scancode went down since the last take or forget, else 0.
int take_key_press(int scancode);

// Main thread: drops every key press counted so far.
void forget_key_presses();

// Main thread: true for each press of F11 or Alt+Enter not taken yet, one at a time, so that every
// tap switches the screen once, however short.
bool take_screen_switch_press();

// Main thread: the key counts as up, as its release may never reach the game (a switch of the
// screen takes the keyboard away while it is down); its next press counts again.
void forget_key_down(int scancode);
