/*
 * Paints the controls page: the steps of a mouse move beside a small diagram of one, then a table
 * of keys. The two parts of the mouse section start at the same height and each reports where it
 * ends, and the table goes below the lower one. The key table is data, so a new key needs only a
 * new row, provided that the page has room for it.
 */
#include "art.h"

#include "page_frame.h"
#include "palette.h"
#include "rules/board.h"
#include "shapes.h"
#include "wood.h"

namespace {

constexpr int DIAGRAM_SQUARES = 5;
constexpr int KEY_HEIGHT = 13;
// Two pixels more than KEY_HEIGHT, the gap between one row of caps and the next.
constexpr int KEY_ROW = 15;
constexpr int KEY_COLUMN = 90; // from the margin to the keys' actions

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
    // The middle of the last square, where the ring goes; the path and the arrowhead are placed
    // back from it.
    int end = left + (DIAGRAM_SQUARES - 1) * SQUARE_PIXELS + SQUARE_PIXELS / 2;
    // Dashes 3 pixels wide with 3 between them, starting clear of the selected square and stopping
    // about where the arrowhead begins.
    for (int x = left + SQUARE_PIXELS + 4; x < end - 8; x += 6)
        rectfill(bmp, x, mid - 1, x + 2, mid + 1, shade(CHESTNUT, 0.15));
    triangle(bmp, end - 9, mid - 5, end - 9, mid + 5, end - 3, mid, shade(CHESTNUT, 0.15));
    // Two circles of neighbouring radii make a line two pixels thick.
    circle(bmp, end, mid, 9, shade(FIRE, 0.3));
    circle(bmp, end, mid, 8, shade(FIRE, 0.3));
    draw_text_centred(bmp, "1", left + SQUARE_PIXELS / 2, top + SQUARE_PIXELS + 4, heading_text());
    draw_text_centred(bmp, "2", end, top + SQUARE_PIXELS + 4, heading_text());
    return top + SQUARE_PIXELS + 14;
}

// A key cap with its legend, returning the x just past it.
int draw_key(BITMAP *bmp, const char *legend, int x, int y) {
    TextStyle style = body_text();
    // The legend's width and 5 pixels of padding on each side, which is why the text starts at x +
    // 5.
    int w = text_width(legend, style) + 10;
    int h = KEY_HEIGHT;
    rectfill(bmp, x + 1, y + 1, x + w - 2, y + h - 2, shade(IVORY, 0.98));
    rect(bmp, x, y, x + w - 1, y + h - 1, shade(IVORY, 0.3));
    hline(bmp, x + 1, y + h - 2, x + w - 2, shade(IVORY, 0.6));
    vline(bmp, x + w - 2, y + 1, y + h - 2, shade(IVORY, 0.6));
    // Comes after the border because it recolours the border's corner pixels, which makes the cap
    // look rounded as long as this shade matches the page.
    set_corners(bmp, x, y, x + w - 1, y + h - 1, shade(IVORY, 0.85));
    draw_text(bmp, legend, x + 5, y + 2, style);
    // Leaves three empty columns before the next cap.
    return x + w + 3;
}

// A row holds up to four keys. Those not listed are null through aggregate initialisation, and the
// drawing loop skips them.
struct KeyRow {
    const char *keys[4];
    const char *action;
};

// Every key, from those that leave a screen to those that steer the sparks.
const KeyRow KEY_ROWS[] = {
    {{"Esc"}, "to the menu from a game, a start screen or a page"},
    {{"Up", "Down"}, "menu: light a button, Enter presses it; Esc quits"},
    {{"Enter"}, "start the game; after a win, a new game"},
    {{"N"}, "start screen: new game, not the unfinished one"},
    {{"W", "B"}, "against the computer: play white or brown"},
    {{"1", "2", "3"}, "its strength: easy, normal or hard"},
    {{"Arrows"}, "move the board cursor, Enter acts; or type e7 Enter"},
    {{"Bksp"}, "take back (Ctrl+Z); the computer's reply too"},
    {{"Ctrl", "Y"}, "put back (Ctrl+Shift+Z); Home, End: start, end"},
    {{"R", "G"}, "the moves; on the start screen, saved games"},
    {{"F11", "F12"}, "full screen or window (Alt+Enter); screenshot"},
    {{"F1", "L"}, "a hint; the legal moves shown or not"},
    {{"M"}, "sound on or off (--mute: a silent start)"},
    {{"Tab", "WASD"}, "burst the sparks, steer them; keypad 4 6 8 2 too"},
};

// The numbered steps of a move, in a column left of the diagram. Returns the y below them.
int draw_mouse_steps(BITMAP *bmp, int right, int y) {
    constexpr int STEP_INDENT = 16;
    // A narrower view of the same pixels, so that the text wraps before the diagram. Drawing in it
    // changes bmp directly, and coordinates stay the same because it starts at 0, 0.
    BITMAP *column = create_sub_bitmap(bmp, 0, 0, right + PAGE_MARGIN, bmp->h);
    // The digit is drawn before draw_body moves y on, so it stands level with the first line of
    // its step.
    draw_text(column, "1", PAGE_MARGIN + 4, y, heading_text());
    y = draw_body(column, "Click a piece of the side to move: it is outlined.",
                  PAGE_MARGIN + STEP_INDENT, y);
    draw_text(column, "2", PAGE_MARGIN + 4, y, heading_text());
    y = draw_body(column, "Click an empty square on its row or column: the piece slides there.",
                  PAGE_MARGIN + STEP_INDENT, y);
    y = draw_body(column, "Click the piece again to cancel.", PAGE_MARGIN + STEP_INDENT, y);
    destroy_bitmap(column);
    return y;
}

} // namespace

void draw_controls_page(BITMAP *bmp) {
    int y = draw_page_sheet(bmp, "Controls");
    y = draw_heading(bmp, "Mouse", y);
    // Places the diagram's right edge at the page margin; the steps get what is left, less a gap
    // of 16.
    int diagram_left = bmp->w - PAGE_MARGIN - DIAGRAM_SQUARES * SQUARE_PIXELS;
    int below_diagram = draw_move_diagram(bmp, diagram_left, y + 2);
    int below_steps = draw_mouse_steps(bmp, diagram_left - 16, y);
    // Takes the larger y, so the table clears both the steps and the diagram, however the text
    // wraps.
    y = below_steps > below_diagram ? below_steps : below_diagram;

    y = draw_heading(bmp, "Keys", y + 2);
    for (const KeyRow &row : KEY_ROWS) {
        // Caps run on from the margin without a check against KEY_COLUMN, so the caps of a row
        // must fit in 90 pixels to stay clear of the action.
        int x = PAGE_MARGIN;
        for (const char *key : row.keys)
            if (key)
                x = draw_key(bmp, key, x, y);
        draw_text(bmp, row.action, PAGE_MARGIN + KEY_COLUMN, y + 2, body_text());
        // The step is fixed, so each action has to fit on one line.
        y += KEY_ROW;
    }
    draw_page_footer(bmp);
}
