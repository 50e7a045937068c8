/*
 * Draws and measures text by reading glyphs of Allegro's font back as grids of ink and painting
 * each inked cell as a scaled rectangle. Drawing and measuring both step by advance(), so the
 * widths used for centring and wrapping agree with what is drawn. Glyphs are not cached: a
 * character is rendered into a temporary bitmap each time it is measured or drawn.
 */
#include "text.h"

#include <string>

namespace {

constexpr int CELL = GLYPH_ROWS;
constexpr int TIGHT_SPACE = 4;

// The 8x8 cell of one character, 1 where the glyph has ink.
struct Glyph {
    unsigned char ink[CELL][CELL];
    int first_column; // CELL when the glyph is blank
    int last_column;
};

Glyph glyph_of(char c) {
    // The depth is fixed at 8 bits, so that 0 and 1 are plain palette indices whatever depth the
    // program uses.
    BITMAP *cell = create_bitmap_ex(8, CELL, CELL);
    char text[2] = {c, '\0'};
    clear_to_color(cell, 0);
    textout_ex(cell, font, text, 0, 0, 1, -1);
    Glyph g{};
    // Starts with the bounds crossed, so the first ink sets both; a blank glyph keeps 8 and -1,
    // and last_column < 0 marks it from then on.
    g.first_column = CELL;
    g.last_column = -1;
    for (int y = 0; y < CELL; y++) {
        for (int x = 0; x < CELL; x++) {
            g.ink[y][x] = getpixel(cell, x, y) != 0;
            if (g.ink[y][x]) {
                g.first_column = x < g.first_column ? x : g.first_column;
                g.last_column = x > g.last_column ? x : g.last_column;
            }
        }
    }
    destroy_bitmap(cell);
    return g;
}

// The empty columns to skip in tight style, so that the ink begins exactly at x.
int glyph_offset(const Glyph &g, const TextStyle &style) {
    return style.tight && g.last_column >= 0 ? g.first_column : 0;
}

int advance(const Glyph &g, const TextStyle &style) {
    if (!style.tight)
        return CELL * style.scale_x;
    if (g.last_column < 0)
        return TIGHT_SPACE * style.scale_x;
    // Ink in columns 2 to 5 gives 5 - 2 + 2 = 5: four columns of ink and one of gap. At scale 2
    // that is 10 pixels, or 11 in bold.
    return (g.last_column - g.first_column + 2) * style.scale_x + (style.bold ? 1 : 0);
}

// Draws one glyph in its row colours, or all in one colour when a shadow colour is given.
void draw_glyph(BITMAP *bmp, const Glyph &g, int x, int y, const TextStyle &style,
                int shadow_colour) {
    int offset = glyph_offset(g, style);
    int extra = style.bold ? 1 : 0;
    for (int gy = 0; gy < CELL; gy++) {
        int colour = shadow_colour >= 0 ? shadow_colour : style.row_colour[gy];
        for (int gx = 0; gx < CELL; gx++) {
            if (!g.ink[gy][gx])
                continue;
            int px = x + (gx - offset) * style.scale_x;
            int py = y + gy * style.scale_y;
            // rectfill includes its far edges, hence the -1; bold widens by one real pixel, not a
            // scaled one.
            rectfill(bmp, px, py, px + style.scale_x - 1 + extra, py + style.scale_y - 1, colour);
        }
    }
}

void draw_run(BITMAP *bmp, const char *text, int x, int y, const TextStyle &style,
              int shadow_colour) {
    for (const char *c = text; *c; c++) {
        Glyph g = glyph_of(*c);
        draw_glyph(bmp, g, x, y, style, shadow_colour);
        x += advance(g, style);
    }
}

} // namespace

TextStyle plain_text(int colour) {
    TextStyle style{};
    style.scale_x = 1;
    style.scale_y = 1;
    for (int &c : style.row_colour)
        c = colour;
    style.shadow_colour = -1;
    return style;
}

TextStyle graded_text(Ramp ramp, double top_level, double bottom_level) {
    TextStyle style = plain_text(0);
    // Dividing by 7 rather than 8 lets the last row reach bottom_level exactly.
    for (int row = 0; row < GLYPH_ROWS; row++)
        style.row_colour[row] =
            shade(ramp, top_level + (bottom_level - top_level) * row / (GLYPH_ROWS - 1));
    return style;
}

int text_width(const char *text, const TextStyle &style) {
    int width = 0;
    for (const char *c = text; *c; c++)
        width += advance(glyph_of(*c), style);
    // A tight run ends at its last ink, not at the gap that would follow it.
    if (style.tight && width > 0)
        width -= style.scale_x;
    return width;
}

int text_height(const TextStyle &style) {
    return CELL * style.scale_y;
}

void draw_text(BITMAP *bmp, const char *text, int x, int y, const TextStyle &style) {
    // The shadow goes first, so that the lettering covers it where they overlap.
    if (style.shadow_colour >= 0)
        draw_run(bmp, text, x + style.scale_x, y + style.scale_y, style, style.shadow_colour);
    draw_run(bmp, text, x, y, style, -1);
}

void draw_text_centred(BITMAP *bmp, const char *text, int centre_x, int y, const TextStyle &style) {
    draw_text(bmp, text, centre_x - text_width(text, style) / 2, y, style);
}

int draw_paragraph(BITMAP *bmp, const char *text, int x, int y, int width, int line_height,
                   const TextStyle &style) {
    std::string line;
    std::string rest = text;
    while (!rest.empty()) {
        size_t end = rest.find(' ');
        std::string word = rest.substr(0, end);
        rest = end == std::string::npos ? "" : rest.substr(end + 1);
        std::string candidate = line.empty() ? word : line + " " + word;
        // A word wider than the whole width still gets a line of its own and overhangs, as words
        // are never split; the test for an empty line keeps a blank one from being drawn before
        // it.
        if (!line.empty() && text_width(candidate.c_str(), style) > width) {
            draw_text(bmp, line.c_str(), x, y, style);
            y += line_height;
            line = word;
        } else {
            line = candidate;
        }
    }
    // The loop draws a line only when the next word overflows it, so the last is still waiting
    // here. Empty text draws nothing and returns y unchanged.
    if (!line.empty()) {
        draw_text(bmp, line.c_str(), x, y, style);
        y += line_height;
    }
    return y;
}
