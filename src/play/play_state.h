#pragma once

#include <atomic>

#include "record/record_file.h"

// Play-screen state; the state the rules share lives in rules/game_state.h.

constexpr int SLIDE_NONE = 0;
constexpr int SLIDE_BROWN = 1;
constexpr int SLIDE_WHITE = 2;
constexpr int SLIDE_KING = 3;

// Who plays this game: the record's kind and the names in its header; against the computer, the
// side the player has, to which a take-back returns.
struct Players {
    int record_kind;
    const char *white;
    const char *brown;
    bool player_is_brown;
};

// How a record names a player at the screen.
constexpr const char *PLAYER_NAME = "player";

constexpr Players TWO_PLAYER_GAME{RECORD_TWO_PLAYERS, PLAYER_NAME, PLAYER_NAME, false};

extern Players game_players;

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
