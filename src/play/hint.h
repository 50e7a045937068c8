#pragma once

// The hint F1 gives: the move's two squares marked for a few seconds and named on the event line.

constexpr long long HINT_MICROSECONDS = 3000000;

// Notes the board on which a hint was asked for; a move played before it is found makes it stale.
void note_hint_asked();

// The move found for the board noted: marked, named and counted in the record's header; a stale
// one is dropped.
void show_hint(int from, int to);

// Takes the marks down at once: the board jumped.
void clear_hint();

// Marks the hint's squares while it lasts and the board is the one it was found for.
void draw_hint();
