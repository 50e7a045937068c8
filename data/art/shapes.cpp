/*
 * Recolours just four pixels; right and bottom are inclusive, so a whole bitmap passes w - 1 and h
 * - 1.
 */
#include "shapes.h"

void set_corners(BITMAP *bmp, int left, int top, int right, int bottom, int colour) {
    putpixel(bmp, left, top, colour);
    putpixel(bmp, right, top, colour);
    putpixel(bmp, left, bottom, colour);
    putpixel(bmp, right, bottom, colour);
}
