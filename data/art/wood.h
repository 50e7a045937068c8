#pragma once

#include <allegro.h>

// One wooden board square; neighbours run their grain crosswise, which makes squares easy to count.
void draw_wood_square(BITMAP *bmp, int left, int top, int size, bool grain_across, bool dark,
                      int seed);
