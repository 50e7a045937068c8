/*
 * Paints the about page into a bitmap: a miniature of the opening position at the right, the story
 * beside it and a quick start below both. Each text call returns the y where the next one starts,
 * so the order of the calls is the order on the page. The miniature reads the shared board array
 * after setting it up afresh, so drawing this page overwrites whatever position the board held.
 */
#include "art.h"

#include "page_frame.h"
#include "palette.h"
#include "rules/board.h"

namespace {

constexpr int CELL = 14;

void draw_mini_piece(BITMAP *bmp, int piece, int x, int y) {
    // The centre is 6 pixels into the 14-pixel cell, so the king's disc of radius 6 covers pixels
    // 0 to 12 and leaves pixel 13 to the grid line.
    int cx = x + CELL / 2 - 1;
    int cy = y + CELL / 2 - 1;
    if (piece == PIECE_BROWN) {
        // The darker disc, one pixel larger than the next, remains visible as a rim.
        circlefill(bmp, cx, cy, 5, shade(CHESTNUT, 0.05));
        circlefill(bmp, cx, cy, 4, shade(CHESTNUT, 0.6));
        putpixel(bmp, cx - 1, cy - 2, shade(CHESTNUT, 0.95));
    } else if (piece == PIECE_WHITE) {
        rectfill(bmp, cx - 4, cy - 4, cx + 4, cy + 4, shade(IVORY, 0.2));
        rectfill(bmp, cx - 3, cy - 3, cx + 3, cy + 3, shade(IVORY, 0.95));
    } else if (piece == PIECE_KING) {
        circlefill(bmp, cx, cy, 6, shade(GOLD, 0.15));
        circlefill(bmp, cx, cy, 5, shade(GOLD, 0.8));
        putpixel(bmp, cx - 2, cy - 2, shade(GOLD, 1.0));
    }
}

// The opening position in miniature, taken from the game's own set-up.
void draw_mini_board(BITMAP *bmp, int left, int top) {
    // Has to come before the loop below, which reads the pieces from board.
    setup_board();
    int size = BOARD_SIDE * CELL;
    rectfill(bmp, left - 4, top - 4, left + size + 3, top + size + 3, shade(WOOD, 0.3));
    rect(bmp, left - 4, top - 4, left + size + 3, top + size + 3, shade(GOLD, 0.45));
    for (int square = 0; square < SQUARE_COUNT; square++) {
        int x = left + square_column(square) * CELL;
        int y = top + square_row(square) * CELL;
        bool special = square == THRONE || is_corner_square(square);
        // The parity of the square number makes a chequer only while BOARD_SIDE is odd; with an
        // even side the shades would form stripes down the columns.
        rectfill(bmp, x, y, x + CELL - 1, y + CELL - 1,
                 shade(WOOD, special ? 0.35 : (square % 2 ? 0.72 : 0.78)));
        hline(bmp, x, y + CELL - 1, x + CELL - 1, shade(WOOD, 0.45));
        vline(bmp, x + CELL - 1, y, y + CELL - 1, shade(WOOD, 0.45));
        draw_mini_piece(bmp, board[square].piece, x, y);
    }
}

} // namespace

void draw_about_page(BITMAP *bmp) {
    int y = draw_page_sheet(bmp, "About the game");
    // The 4 leaves room for the frame, which reaches 4 pixels past the last cell, so its right
    // edge is the last pixel before the page margin.
    int board_left = bmp->w - PAGE_MARGIN - BOARD_SIDE * CELL - 4;
    int board_top = y + 6;
    draw_mini_board(bmp, board_left, board_top);
    draw_text_centred(bmp, "the opening position", board_left + BOARD_SIDE * CELL / 2,
                      board_top + BOARD_SIDE * CELL + 10, quiet_text());

    // A sub-bitmap shares the page's pixels but has its own width, which keeps the story clear of
    // the board. PAGE_MARGIN is added for a right margin inside the column, which puts the text's
    // edge 20 pixels left of board_left.
    BITMAP *column = create_sub_bitmap(bmp, 0, 0, board_left - 20 + PAGE_MARGIN, bmp->h);
    y = draw_body(column,
                  "Stenvarda is a game of the king's escape for two players at one screen, or for "
                  "one against the computer, in the spirit of the old Norse board games.",
                  PAGE_MARGIN, y + 6);
    y = draw_body(column,
                  "The king and his twelve guards hold the centre of the board; twenty-four "
                  "brown raiders close in from the edges. Will the king slip away to a corner, "
                  "or will the ring close around him?",
                  PAGE_MARGIN, y + 6);
    y = draw_body(column, "Thank you for playing. May your king always find his corner.",
                  PAGE_MARGIN, y + 6);
    // Frees only the sub-bitmap; the text stays in bmp, which owns the pixels.
    destroy_bitmap(column);

    // Starts again from the board's lower edge and drops the y of the story, so the story must end
    // above this heading however its text is changed.
    y = draw_heading(bmp, "Quick start", board_top + BOARD_SIDE * CELL + 30);
    y = draw_body(bmp,
                  "Choose Play for two players or Computer to play the computer, then click or "
                  "press Enter to begin. White moves first.",
                  PAGE_MARGIN, y);
    y = draw_body(bmp, "Click a piece, then the square it should move to.", PAGE_MARGIN, y);
    y = draw_body(bmp, "Backspace takes a move back, the computer's reply too.", PAGE_MARGIN, y);
    y = draw_body(bmp, "ESC takes you back to the menu.", PAGE_MARGIN, y);
    draw_text(bmp, "Made with C++ and the Allegro game library.", PAGE_MARGIN, y + 12,
              quiet_text());
    draw_page_footer(bmp);
}
