#pragma once

#include <allegro.h>

extern BITMAP *back_buffer;
extern BITMAP *background;

// Runs one game, from the start screen until ESC.
void play_game();

// Timer callbacks; they touch only poll_due, frame_count and fps.
void poll_tick();
void fps_tick();
