#pragma once

#include <allegro.h>

#include "palette.h"

constexpr int GLYPH_ROWS = 8;

// Text in the library's built-in 8x8 font, scaled by whole pixels.
struct TextStyle {
    int scale_x;
    int scale_y;
    int row_colour[GLYPH_ROWS]; // one colour per row of the glyphs, for graded lettering
    int shadow_colour;          // drawn one scaled pixel down and right; -1 for none
    bool tight;                 // pack glyphs by their ink instead of the font's 8-pixel cells
    bool bold;                  // thicken every stroke by one pixel to the right
};

// One colour, actual size, the font's own spacing, no shadow.
TextStyle plain_text(int colour);

// Like plain_text, with the rows shading from one level of a ramp at the top to another below.
TextStyle graded_text(Ramp ramp, double top_level, double bottom_level);

int text_width(const char *text, const TextStyle &style);
int text_height(const TextStyle &style);

void draw_text(BITMAP *bmp, const char *text, int x, int y, const TextStyle &style);
void draw_text_centred(BITMAP *bmp, const char *text, int centre_x, int y, const TextStyle &style);

// Draws text word-wrapped to a width and returns the y below its last line.
int draw_paragraph(BITMAP *bmp, const char *text, int x, int y, int width, int line_height,
                   const TextStyle &style);
