/*
 * Shades a square pixel by pixel: a base level, a sine across the grain with its phase shifted by
 * noise, and fainter noise that holds for three pixels along it.
 */
#include "wood.h"

#include <cmath>

#include "palette.h"
#include "texture.h"

void draw_wood_square(BITMAP *bmp, int left, int top, int size, bool grain_across, bool dark,
                      int seed) {
    for (int y = 0; y < size; y++) {
        for (int x = 0; x < size; x++) {
            int along = grain_across ? x : y;
            int grain_line = grain_across ? y : x;
            double grain = 0.05 * std::sin(grain_line * 1.3 + 3.0 * noise(grain_line, seed, 1)) +
                           0.04 * (noise(along / 3, grain_line, seed) - 0.5);
            double level = (dark ? 0.32 : 0.76) + grain;
            if (x == 0 || y == 0)
                level += 0.14;
            // Tested last and assigned, not added, so the dark edge wins at shared corners and
            // shows no grain.
            if (x == size - 1 || y == size - 1)
                level = dark ? 0.1 : 0.42;
            putpixel(bmp, left + x, top + y, shade(WOOD, level));
        }
    }
}
