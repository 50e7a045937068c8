#pragma once

// The banner over the board's centre once a game is decided: the result, and what comes next.

// True while the banner is up: the game is decided and its last glide has arrived.
bool result_banner_shown();

// True for a point of the picture on the banner.
bool on_result_banner(int x, int y);

// Draws the banner into the play screen's back buffer.
void draw_result_banner();
