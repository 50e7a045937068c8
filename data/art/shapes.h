#pragma once

#include <allegro.h>

// Gives the four corner pixels of a box `colour`, rounding it off.
void set_corners(BITMAP *bmp, int left, int top, int right, int bottom, int colour);
