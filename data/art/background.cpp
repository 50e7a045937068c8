#include "art.h"

#include <cstdio>

#include "palette.h"
#include "play/particles.h"
#include "rules/board.h"
#include "text.h"
#include "texture.h"
#include "wood.h"

namespace {

constexpr int BOARD_RIGHT = BOARD_LEFT + BOARD_SIDE * SQUARE_PIXELS - 1;
constexpr int BOARD_BOTTOM = BOARD_TOP + BOARD_SIDE * SQUARE_PIXELS - 1;
constexpr int FRAME = 8;

// Rows of captured pieces: brown up to five rows, white up to three.
constexpr int BROWN_TRAY_ROWS = 5;
constexpr int WHITE_TRAY_ROWS = 3;

// The panel under the board holds the four text lines, from TEXT_TOP and never below y 460; the
// frame rate is printed around FPS_X on the top row.
constexpr int MESSAGE_PANEL_LEFT = BOARD_LEFT;
constexpr int MESSAGE_PANEL_RIGHT = BOARD_RIGHT;
constexpr int MESSAGE_PANEL_TOP = 417;
constexpr int MESSAGE_PANEL_BOTTOM = 460;
constexpr int FPS_LEFT = 600;
constexpr int FPS_BOTTOM = 10;

// The game's name and under it the keys, in the corner below the trays.
constexpr int KEY_HINTS_TOP = 408;

void draw_square(BITMAP *bmp, int square) {
    int left = BOARD_LEFT + square_column(square) * SQUARE_PIXELS;
    int top = BOARD_TOP + square_row(square) * SQUARE_PIXELS;
    bool special = square == THRONE || is_corner_square(square);
    bool across = (square_row(square) + square_column(square)) % 2 == 0;
    draw_wood_square(bmp, left, top, SQUARE_PIXELS, across, special, square);
    if (!special)
        return;
    int cx = left + SQUARE_PIXELS / 2 - 1;
    int cy = top + SQUARE_PIXELS / 2 - 1;
    if (square == THRONE) {
        circle(bmp, cx, cy, 12, shade(GOLD, 0.55));
        circle(bmp, cx, cy, 9, shade(GOLD, 0.4));
    } else {
        rect(bmp, left + 4, top + 4, left + SQUARE_PIXELS - 6, top + SQUARE_PIXELS - 6,
             shade(GOLD, 0.55));
        line(bmp, left + 4, top + 4, left + SQUARE_PIXELS - 6, top + SQUARE_PIXELS - 6,
             shade(GOLD, 0.4));
        line(bmp, left + SQUARE_PIXELS - 6, top + 4, left + 4, top + SQUARE_PIXELS - 6,
             shade(GOLD, 0.4));
    }
    int star[] = {cx, cy - 6, cx + 2, cy - 2, cx + 6, cy, cx + 2, cy + 2,
                  cx, cy + 6, cx - 2, cy + 2, cx - 6, cy, cx - 2, cy - 2};
    polygon(bmp, 8, star, shade(GOLD, 0.8));
}

// Letters over the columns and numbers left of the rows, row 1 at the bottom, as the records name
// the squares; quiet, in the wall's margin outside the frame.
void draw_coordinates(BITMAP *bmp) {
    constexpr int GAP = 3;
    const TextStyle quiet = plain_text(shade(STEEL, 0.5));
    const int glyph = text_height(quiet);
    for (int i = 0; i < BOARD_SIDE; i++) {
        const char letter[] = {static_cast<char>('a' + i), '\0'};
        draw_text_centred(bmp, letter, BOARD_LEFT + i * SQUARE_PIXELS + SQUARE_PIXELS / 2,
                          BOARD_TOP - FRAME - GAP - glyph, quiet);
        char number[3];
        std::snprintf(number, sizeof number, "%d", BOARD_SIDE - i);
        draw_text(bmp, number, BOARD_LEFT - FRAME - GAP - text_width(number, quiet),
                  BOARD_TOP + i * SQUARE_PIXELS + (SQUARE_PIXELS - glyph) / 2, quiet);
    }
}

void draw_frame(BITMAP *bmp) {
    for (int i = 0; i < FRAME; i++) {
        double level = 0.45 - 0.03 * i;
        rect(bmp, BOARD_LEFT - FRAME + i, BOARD_TOP - FRAME + i, BOARD_RIGHT + FRAME - i,
             BOARD_BOTTOM + FRAME - i, shade(WOOD, level));
    }
    rect(bmp, BOARD_LEFT - FRAME, BOARD_TOP - FRAME, BOARD_RIGHT + FRAME, BOARD_BOTTOM + FRAME,
         shade(GOLD, 0.45));
    rect(bmp, BOARD_LEFT - 1, BOARD_TOP - 1, BOARD_RIGHT + 1, BOARD_BOTTOM + 1, shade(WOOD, 0.1));
}

// A recessed plate whose inside stays colour 0: the text lines' boxes and the trays' unmasked
// sprites blend into it.
void draw_panel(BITMAP *bmp, int left, int top, int right, int bottom) {
    rectfill(bmp, left - 6, top - 6, right + 6, bottom + 6, shade(STEEL, 0.2));
    rect(bmp, left - 6, top - 6, right + 6, bottom + 6, shade(STEEL, 0.1));
    hline(bmp, left - 5, bottom + 5, right + 5, shade(STEEL, 0.38));
    vline(bmp, right + 5, top - 5, bottom + 5, shade(STEEL, 0.38));
    rectfill(bmp, left - 3, top - 3, right + 3, bottom + 3, COLOUR_MASK);
}

void draw_tray(BITMAP *bmp, int top, int rows, const char *label) {
    int right = TRAY_LEFT + TRAY_ROW_LENGTH * SQUARE_PIXELS - 1;
    draw_panel(bmp, TRAY_LEFT, top, right, top + rows * SQUARE_PIXELS - 1);
    draw_text(bmp, label, TRAY_LEFT - 5, top - 20, plain_text(shade(STEEL, 0.55)));
}

// Dark stone blocks behind everything, faint enough to stay out of the way.
void draw_wall(BITMAP *bmp) {
    constexpr int BLOCK_W = 48;
    constexpr int BLOCK_H = 24;
    for (int y = 0; y < bmp->h; y++) {
        int course = y / BLOCK_H;
        int shift = course % 2 ? BLOCK_W / 2 : 0;
        for (int x = 0; x < bmp->w; x++) {
            int block = (x + shift) / BLOCK_W;
            bool mortar = y % BLOCK_H == 0 || (x + shift) % BLOCK_W == 0;
            double level = 0.1 + 0.06 * noise(block, course, 31) + 0.03 * noise(x / 2, y / 2, 32);
            putpixel(bmp, x, y, mortar ? shade(NIGHT, 0.0) : shade(NIGHT, level));
        }
    }
}

// A small ember lamp where each spark stream is born.
void draw_lamp(BITMAP *bmp, int x, int y) {
    circlefill(bmp, x, y, 7, shade(STEEL, 0.1));
    circle(bmp, x, y, 7, shade(STEEL, 0.4));
    circlefill(bmp, x, y, 5, shade(FIRE, 0.1));
    circlefill(bmp, x, y, 3, shade(FIRE, 0.45));
    circlefill(bmp, x, y, 1, shade(FIRE, 0.85));
}

void draw_key_hints(BITMAP *bmp) {
    struct Hint {
        const char *keys;
        const char *action;
    };
    constexpr Hint HINTS[] = {{"ESC", "to the menu"},
                              {"F12", "screenshot"},
                              {"TAB", "sparks"},
                              {"BKSP ^Z", "take back"},
                              {"^Y", "put back"}};
    // The widest keys, "BKSP ^Z", and a space.
    constexpr int ACTION_INDENT = 64;
    TextStyle quiet = plain_text(shade(STEEL, 0.5));
    int y = KEY_HINTS_TOP;
    for (const Hint &hint : HINTS) {
        draw_text(bmp, hint.keys, TRAY_LEFT - 5, y, quiet);
        draw_text(bmp, hint.action, TRAY_LEFT - 5 + ACTION_INDENT, y, quiet);
        y += 11;
    }
}

} // namespace

void draw_background(BITMAP *bmp) {
    draw_wall(bmp);
    draw_frame(bmp);
    draw_coordinates(bmp);
    for (int square = 0; square < SQUARE_COUNT; square++)
        draw_square(bmp, square);
    draw_tray(bmp, BROWN_TRAY_TOP, BROWN_TRAY_ROWS, "brown pieces taken");
    draw_tray(bmp, WHITE_TRAY_TOP, WHITE_TRAY_ROWS, "white pieces taken");
    draw_panel(bmp, MESSAGE_PANEL_LEFT, MESSAGE_PANEL_TOP, MESSAGE_PANEL_RIGHT,
               MESSAGE_PANEL_BOTTOM);
    // The frame rate is printed on a colour-0 box in the top right corner.
    rectfill(bmp, FPS_LEFT, 0, bmp->w - 1, FPS_BOTTOM, COLOUR_MASK);
    draw_lamp(bmp, static_cast<int>(FIRST_ORIGIN_X), static_cast<int>(FIRST_ORIGIN_Y));
    draw_lamp(bmp, static_cast<int>(SECOND_ORIGIN_X), static_cast<int>(SECOND_ORIGIN_Y));
    TextStyle name = graded_text(GOLD, 0.95, 0.4);
    name.scale_x = name.scale_y = 2;
    name.shadow_colour = COLOUR_BLACK;
    name.tight = true;
    draw_text(bmp, "Stenvarda", TRAY_LEFT - 5, KEY_HINTS_TOP - 26, name);
    draw_key_hints(bmp);
}
