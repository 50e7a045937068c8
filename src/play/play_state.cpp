/*
 * Gives the play screen's shared state its starting values.
 */
#include "play_state.h"

Players game_players = TWO_PLAYER_GAME;

int piece_selected = 0;
int selected_kind = SLIDE_NONE;
int slide_kind = SLIDE_NONE;
int quit_requested = 0;
int click_pending = 0;
int click_x = 0;
int click_y = 0;
int cursor_x = 0;
int cursor_y = 0;
int highlight_x = 0;
int highlight_y = 0;
int highlight_colour = 20;

// Starts at 1: a poll is due before the timer's first tick.
std::atomic<int> poll_due{1};
