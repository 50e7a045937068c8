#include "art.h"

#include "palette.h"
#include "shapes.h"
#include "text.h"

namespace {

constexpr int RIM = 3;
constexpr const char *NEW_GAME = "click or Enter: new game";
constexpr const char *TO_MENU = "ESC: menu";
// Room on either side of the middle dot between the two hints.
constexpr int DOT_GAP = 5;
constexpr int DOT_SIZE = 2;

} // namespace

// A night-blue plate in a gold frame, like the buttons; the game writes the result in its upper
// part. The middle dot is drawn, as the font's 8-bit cells hold no such character.
void draw_result_banner(BITMAP *bmp) {
    const int w = bmp->w;
    const int h = bmp->h;
    clear_to_color(bmp, COLOUR_MASK);
    for (int y = RIM; y < h - RIM; y++)
        hline(bmp, RIM, y, w - 1 - RIM, shade(NIGHT, 0.55 - 0.4 * y / h));
    rect(bmp, 0, 0, w - 1, h - 1, shade(GOLD, 0.35));
    rect(bmp, 1, 1, w - 2, h - 2, shade(GOLD, 0.95));
    rect(bmp, 2, 2, w - 3, h - 3, shade(GOLD, 0.6));
    set_corners(bmp, 0, 0, w - 1, h - 1, COLOUR_MASK);

    TextStyle hint = graded_text(IVORY, 1.0, 0.7);
    hint.shadow_colour = COLOUR_BLACK;
    const int first = text_width(NEW_GAME, hint);
    const int whole = first + 2 * DOT_GAP + DOT_SIZE + text_width(TO_MENU, hint);
    const int left = (w - whole) / 2;
    const int y = h - RIM - 8 - text_height(hint);
    draw_text(bmp, NEW_GAME, left, y, hint);
    const int dot_x = left + first + DOT_GAP;
    const int dot_y = y + text_height(hint) / 2 - 1;
    rectfill(bmp, dot_x, dot_y, dot_x + DOT_SIZE - 1, dot_y + DOT_SIZE - 1, shade(GOLD, 0.9));
    draw_text(bmp, TO_MENU, dot_x + DOT_SIZE + DOT_GAP, y, hint);
}
