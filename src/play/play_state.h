#pragma once

#include <atomic>

// Play-screen state; the state the rules share lives in rules/game_state.h.

constexpr int SLIDE_NONE = 0;
constexpr int SLIDE_BROWN = 1;
constexpr int SLIDE_WHITE = 2;
constexpr int SLIDE_KING = 3;

extern int piece_selected;
extern int selected_kind;
extern int slide_kind;
extern int quit_requested;
extern int click_pending;
extern int click_x;
extern int click_y;
extern int cursor_x;
extern int cursor_y;
extern int highlight_x;
extern int highlight_y;
extern int highlight_colour;

// Written by the poll timer's callback on the library's timer thread.
extern std::atomic<int> poll_due;
