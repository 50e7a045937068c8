#pragma once

#include <allegro.h>

// The game's sounds: the samples of the asset file, played from the main loop only, never from a
// timer's or an input callback or the engine's thread. Without a sound device the game is silent.

// Installs the sound driver once keyboard, mouse and timer are in; without a device, one log
// line and silence. `muted` silences this run without changing the player's kept choice.
void start_sound(bool muted);

// The player's choice, sound on or off; M switches it, and the settings file keeps it.
bool sound_on();
void toggle_sound();

// Plays the sample at this position of the asset table, if sound is on.
void play_sound(int asset);
// After a move has landed: a tap, one knock per captured piece a few milliseconds apart, and the
// phrase of a win.
void play_move_sounds(int captured, bool won);

// The small speaker in the panel: struck through when sound is off.
void draw_speaker_mark(BITMAP *bmp);
