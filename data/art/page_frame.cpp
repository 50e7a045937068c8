/*
 * Draws the parts that the information pages share: the aged sheet with its frame and title,
 * headings, body text, the footer and small pictures of pieces. The sheet comes first because it
 * clears the whole bitmap. The title, heading and body calls each return the y for the next item,
 * so a page is laid out by passing that value down from call to call.
 */
#include "page_frame.h"

#include <algorithm>

#include "palette.h"
#include "rules/board.h"
#include "shapes.h"
#include "texture.h"

namespace {

constexpr int EDGE = 14; // width of the darkened border of the sheet

void draw_corner_ornament(BITMAP *bmp, int x, int y) {
    int diamond[] = {x, y - 4, x + 4, y, x, y + 4, x - 4, y};
    polygon(bmp, 4, diamond, shade(GOLD, 0.55));
    putpixel(bmp, x, y, shade(GOLD, 0.95));
}

} // namespace

int draw_page_sheet(BITMAP *bmp, const char *title) {
    clear_to_color(bmp, COLOUR_MASK);
    // The sheet spans the bitmap's width but only the visible rows; the rows below keep the mask
    // colour.
    int right = bmp->w - 1;
    int bottom = PAGE_VISIBLE_HEIGHT - 1;
    for (int y = 0; y <= bottom; y++) {
        for (int x = 0; x <= right; x++) {
            int to_edge = x;
            to_edge = right - x < to_edge ? right - x : to_edge;
            to_edge = y < to_edge ? y : to_edge;
            to_edge = bottom - y < to_edge ? bottom - y : to_edge;
            // The darkening fades inwards in a straight line: 0.12 at the very edge, 0.06 at 7
            // pixels, nothing from 14 on.
            double aged = to_edge < EDGE ? 0.12 * (EDGE - to_edge) / EDGE : 0.0;
            double level = 0.88 + 0.05 * (noise(x / 2, y / 2, 21) - 0.5) - aged;
            putpixel(bmp, x, y, shade(IVORY, level));
        }
    }
    rect(bmp, 0, 0, right, bottom, shade(CHESTNUT, 0.2));
    rect(bmp, 5, 5, right - 5, bottom - 5, shade(GOLD, 0.45));
    rect(bmp, 7, 7, right - 7, bottom - 7, shade(GOLD, 0.3));
    draw_corner_ornament(bmp, 6, 6);
    draw_corner_ornament(bmp, right - 6, 6);
    draw_corner_ornament(bmp, 6, bottom - 6);
    draw_corner_ornament(bmp, right - 6, bottom - 6);
    // Rounded-off corners let the backdrop show through.
    set_corners(bmp, 0, 0, right, bottom, COLOUR_MASK);
    TextStyle style = graded_text(CHESTNUT, 0.45, 0.12);
    style.scale_x = style.scale_y = 2;
    style.shadow_colour = shade(IVORY, 0.55);
    style.tight = true;
    draw_text_centred(bmp, title, bmp->w / 2, 16, style);
    int rule_y = 16 + text_height(style) + 6;
    // The rule spans a long title too.
    int half_rule = std::max(90, text_width(title, style) / 2 + 8);
    // Titles up to 164 pixels wide get the minimum half length of 90; one of 200 gets 108.
    hline(bmp, bmp->w / 2 - half_rule, rule_y, bmp->w / 2 + half_rule, shade(GOLD, 0.45));
    return rule_y + 10;
}

TextStyle heading_text() {
    TextStyle style = plain_text(shade(FIRE, 0.22));
    style.bold = true;
    return style;
}

int draw_heading(BITMAP *bmp, const char *heading, int y) {
    draw_text(bmp, heading, PAGE_MARGIN, y, heading_text());
    return y + PAGE_LINE + 1;
}

TextStyle body_text() {
    return plain_text(shade(CHESTNUT, 0.02));
}

TextStyle quiet_text() {
    return plain_text(shade(WOOD, 0.35));
}

int draw_body(BITMAP *bmp, const char *text, int x, int y) {
    // The width shrinks as x grows, so indented text still ends at the same right margin. The
    // extra 5 pixels separate paragraphs.
    return draw_paragraph(bmp, text, x, y, bmp->w - PAGE_MARGIN - x, PAGE_LINE, body_text()) + 5;
}

void draw_page_footer(BITMAP *bmp) {
    draw_text_centred(bmp, "press any key or click to continue", bmp->w / 2,
                      PAGE_VISIBLE_HEIGHT - 24, quiet_text());
}

void draw_piece_on_page(BITMAP *bmp, void (*draw_piece)(BITMAP *), int x, int y) {
    // The piece drawers clear their whole bitmap first, so drawing straight onto the page would
    // wipe it. The masked copy then leaves out the ground around the piece.
    BITMAP *piece = create_bitmap_ex(8, SQUARE_PIXELS, SQUARE_PIXELS);
    draw_piece(piece);
    masked_blit(piece, bmp, 0, 0, x, y, SQUARE_PIXELS, SQUARE_PIXELS);
    destroy_bitmap(piece);
}
