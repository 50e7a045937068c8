#include "art.h"

#include "page_frame.h"
#include "palette.h"
#include "rules/board.h"
#include "shapes.h"
#include "wood.h"

namespace {

constexpr int DIAGRAM_SQUARES = 5;

// A row of squares: a selected white piece, its path and the square clicked as its destination,
// numbered like the steps above it. Returns the y below the diagram.
int draw_move_diagram(BITMAP *bmp, int left, int top) {
    for (int i = 0; i < DIAGRAM_SQUARES; i++)
        draw_wood_square(bmp, left + i * SQUARE_PIXELS, top, SQUARE_PIXELS, i % 2 == 0, false,
                         200 + i);
    rect(bmp, left - 1, top - 1, left + DIAGRAM_SQUARES * SQUARE_PIXELS, top + SQUARE_PIXELS,
         shade(WOOD, 0.15));
    draw_piece_on_page(bmp, draw_white_piece, left, top);
    rect(bmp, left, top, left + SQUARE_PIXELS, top + SQUARE_PIXELS, shade(GOLD, 1.0));
    int mid = top + SQUARE_PIXELS / 2;
    int end = left + (DIAGRAM_SQUARES - 1) * SQUARE_PIXELS + SQUARE_PIXELS / 2;
    for (int x = left + SQUARE_PIXELS + 4; x < end - 8; x += 6)
        rectfill(bmp, x, mid - 1, x + 2, mid + 1, shade(CHESTNUT, 0.15));
    triangle(bmp, end - 9, mid - 5, end - 9, mid + 5, end - 3, mid, shade(CHESTNUT, 0.15));
    circle(bmp, end, mid, 9, shade(FIRE, 0.3));
    circle(bmp, end, mid, 8, shade(FIRE, 0.3));
    draw_text_centred(bmp, "1", left + SQUARE_PIXELS / 2, top + SQUARE_PIXELS + 4, heading_text());
    draw_text_centred(bmp, "2", end, top + SQUARE_PIXELS + 4, heading_text());
    return top + SQUARE_PIXELS + 14;
}

// A key cap with its legend, returning the x just past it.
int draw_key(BITMAP *bmp, const char *legend, int x, int y) {
    TextStyle style = body_text();
    int w = text_width(legend, style) + 10;
    int h = 15;
    rectfill(bmp, x + 1, y + 1, x + w - 2, y + h - 2, shade(IVORY, 0.98));
    rect(bmp, x, y, x + w - 1, y + h - 1, shade(IVORY, 0.3));
    hline(bmp, x + 1, y + h - 2, x + w - 2, shade(IVORY, 0.6));
    vline(bmp, x + w - 2, y + 1, y + h - 2, shade(IVORY, 0.6));
    set_corners(bmp, x, y, x + w - 1, y + h - 1, shade(IVORY, 0.85));
    draw_text(bmp, legend, x + 5, y + 3, style);
    return x + w + 3;
}

struct KeyRow {
    const char *keys[4];
    const char *action;
};

} // namespace

void draw_controls_page(BITMAP *bmp) {
    int y = draw_page_sheet(bmp, "Controls");
    y = draw_heading(bmp, "Mouse", y);
    constexpr int STEP_INDENT = 16;
    draw_text(bmp, "1", PAGE_MARGIN + 4, y, heading_text());
    y = draw_body(bmp, "Left click a piece of the side to move: it is outlined.",
                  PAGE_MARGIN + STEP_INDENT, y);
    draw_text(bmp, "2", PAGE_MARGIN + 4, y, heading_text());
    y = draw_body(bmp, "Click an empty square on its row or column: the piece slides there.",
                  PAGE_MARGIN + STEP_INDENT, y);
    y = draw_body(bmp, "Click the outlined piece again to cancel the selection.",
                  PAGE_MARGIN + STEP_INDENT, y);
    y = draw_move_diagram(bmp, (bmp->w - DIAGRAM_SQUARES * SQUARE_PIXELS) / 2, y + 6);

    y = draw_heading(bmp, "Keys", y + 6);
    const KeyRow rows[] = {
        {{"Esc"}, "leave the game for the menu; in the menu, quit"},
        {{"Esc"}, "on a page: close the page and the menu"},
        {{"F12"}, "save the screen as screenshot.bmp"},
        {{"Tab"}, "burst the sparks"},
        {{"4", "6", "8", "2"}, "keypad: steer the right-hand sparks"},
        {{"W", "A", "S", "D"}, "steer the left-hand sparks"},
        {{"Bksp"}, "take back a move (Ctrl+Z too)"},
        {{"Ctrl", "Y"}, "put it back (Ctrl+Shift+Z too)"},
        {{"N"}, "new game instead of the unfinished one"},
    };
    for (const KeyRow &row : rows) {
        int x = PAGE_MARGIN;
        for (const char *key : row.keys)
            if (key)
                x = draw_key(bmp, key, x, y);
        draw_text(bmp, row.action, PAGE_MARGIN + 110, y + 4, body_text());
        y += 20;
    }
    draw_page_footer(bmp);
}
