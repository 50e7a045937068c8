#include "art.h"

#include "palette.h"

namespace {

// The arrow's outline in pixel-edge units, the tip at the top-left corner: a head with a notch
// under it and a tail slanting down to the right.
struct Corner {
    double x;
    double y;
};

constexpr Corner ARROW[] = {{0.0, -0.3}, {11.3, 11.0}, {6.8, 11.0}, {9.9, 17.3},
                            {6.9, 18.4}, {4.1, 13.0},  {0.0, 15.6}};

// Even-odd rule at a pixel's centre.
bool inside_arrow(int x, int y) {
    const double px = x + 0.5;
    const double py = y + 0.5;
    bool inside = false;
    const int count = sizeof ARROW / sizeof ARROW[0];
    for (int i = 0; i < count; i++) {
        const Corner &a = ARROW[i];
        const Corner &b = ARROW[(i + 1) % count];
        if ((a.y > py) != (b.y > py) && px < a.x + (py - a.y) * (b.x - a.x) / (b.y - a.y))
            inside = !inside;
    }
    return inside;
}

bool inside_bitmap_arrow(BITMAP *bmp, int x, int y) {
    return x >= 0 && y >= 0 && x < bmp->w && y < bmp->h && inside_arrow(x, y);
}

} // namespace

// Black rim, so that the arrow shows on the pale ivory of the pages too; bone-white body lit from
// the top left like the pieces.
void draw_pointer(BITMAP *bmp) {
    clear_to_color(bmp, 0);
    for (int y = 0; y < bmp->h; y++) {
        for (int x = 0; x < bmp->w; x++) {
            if (!inside_arrow(x, y))
                continue;
            const bool rim =
                !inside_bitmap_arrow(bmp, x - 1, y) || !inside_bitmap_arrow(bmp, x + 1, y) ||
                !inside_bitmap_arrow(bmp, x, y - 1) || !inside_bitmap_arrow(bmp, x, y + 1);
            const double light = 1.0 - 0.3 * (x + y) / (bmp->w + bmp->h);
            putpixel(bmp, x, y, rim ? COLOUR_BLACK : shade(IVORY, light));
        }
    }
}
