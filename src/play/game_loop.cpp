#include "game_loop.h"

#include "play_state.h"

BITMAP *back_buffer = nullptr;
BITMAP *background = nullptr;

void play_game() {}

void poll_tick() { poll_due = 1; }

void fps_tick() {}
