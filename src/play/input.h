#pragma once

// Samples keyboard and mouse once and turns what is held down into actions.
void poll_input();

// Writes the visible screen to "screenshot.bmp".
void save_screenshot();
