/*
 * Lays the rules page out from top to bottom. The y that one helper returns is handed to the next,
 * so the order of the calls is the order on the page, and a paragraph that takes more lines pushes
 * down whatever follows it. The legend comes before the text because the text speaks of the pieces
 * by the colours shown there.
 */
#include "art.h"

#include "page_frame.h"

namespace {

// The three pieces side by side with their names, so the text below can be matched to the board.
int draw_legend(BITMAP *bmp, int y) {
    // Pairs a piece's drawing function with its caption, so the loop below treats the three alike.
    struct Entry {
        void (*draw)(BITMAP *);
        const char *name;
    };
    const Entry entries[] = {{draw_brown_piece, "brown attacker"},
                             {draw_white_piece, "white defender"},
                             {draw_king, "white's king"}};
    TextStyle style = body_text();
    // A third of the width between the margins; the division drops up to two pixels, which stay
    // free on the right.
    int column = (bmp->w - 2 * PAGE_MARGIN) / 3;
    for (int i = 0; i < 3; i++) {
        int x = PAGE_MARGIN + i * column + 12;
        draw_piece_on_page(bmp, entries[i].draw, x, y);
        draw_text(bmp, entries[i].name, x + 40, y + 12, style);
    }
    // A fixed row height: the caller goes on 40 pixels below y, whatever the pieces' own size.
    return y + 40;
}

} // namespace

void draw_rules_page(BITMAP *bmp) {
    int y = draw_page_sheet(bmp, "Rules and how to play");
    // Six pixels back up, to bring the legend closer to the title.
    y = draw_legend(bmp, y - 6);
    y = draw_heading(bmp, "The sides", y);
    y = draw_body(bmp,
                  "The king starts on the throne, the centre square, guarded by twelve white "
                  "pieces; twenty-four brown pieces start at the edges. White moves first, then "
                  "the players take turns.",
                  PAGE_MARGIN, y);
    y = draw_heading(bmp, "Winning", y);
    y = draw_body(bmp,
                  "White wins when the king reaches a corner square. Brown wins by enclosing the "
                  "king with brown pieces on all four sides, or on three sides when he stands "
                  "beside the throne. The king cannot be taken on an edge square.",
                  PAGE_MARGIN, y);
    y = draw_heading(bmp, "Moving", y);
    y = draw_body(bmp,
                  "Every piece moves like a rook: any distance along its row or column over empty "
                  "squares, never jumping. Only the king may stop on a corner or on the throne; "
                  "any piece may pass over the empty throne.",
                  PAGE_MARGIN, y);
    y = draw_heading(bmp, "Capturing", y);
    // The last paragraph, so the y it returns is not needed; the footer gets no y and does not
    // move with the text.
    draw_body(bmp,
              "Move a piece so that it encloses an enemy piece against one of your own on a row "
              "or column: the enemy piece is taken. Only the arriving piece captures; a piece "
              "that moves between two enemies is safe. The king helps white to capture but is "
              "never captured this way. A piece on the edge cannot be captured from inside the "
              "board, and a piece arriving on the left or right edge captures only along it. "
              "Next to a corner, a piece beside the corner is taken when you hold the "
              "corner's other neighbour and the square beyond the piece along the edge.",
              PAGE_MARGIN, y);
    draw_page_footer(bmp);
}
