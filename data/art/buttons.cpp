#include "art.h"

#include "palette.h"
#include "shapes.h"
#include "text.h"

namespace {

constexpr int MARGIN = 5; // least room between a label and the button's border

// A lit button turns from dark steel to glowing gold, with dark letters instead of light ones.
struct ButtonLook {
    Ramp body;
    double body_top;
    double body_bottom;
    int rim;
    int upper_edge;
    int lower_edge;
    Ramp label;
    double label_top;
    double label_bottom;
    int label_shadow;
};

ButtonLook look(bool lit) {
    if (lit)
        return ButtonLook{
            GOLD,     0.92, 0.62, shade(IVORY, 1.0), shade(IVORY, 1.0), shade(GOLD, 0.35),
            CHESTNUT, 0.0,  0.2,  shade(GOLD, 1.0)};
    return ButtonLook{STEEL, 0.42, 0.22, shade(GOLD, 0.5), shade(STEEL, 0.6), shade(STEEL, 0.08),
                      IVORY, 1.0,  0.65, COLOUR_BLACK};
}

// Large letters where they fit, tall narrow bold ones on the smallest buttons.
TextStyle label_style(const char *label, int width, const ButtonLook &l) {
    TextStyle style = graded_text(l.label, l.label_top, l.label_bottom);
    style.shadow_colour = l.label_shadow;
    style.tight = true;
    style.scale_x = 2;
    style.scale_y = 2;
    if (text_width(label, style) + 2 * MARGIN > width) {
        style.scale_x = 1;
        style.bold = true;
    }
    return style;
}

} // namespace

void draw_button(BITMAP *bmp, const char *label, bool lit) {
    int w = bmp->w;
    int h = bmp->h;
    ButtonLook l = look(lit);
    clear_to_color(bmp, COLOUR_MASK);
    for (int y = 1; y < h - 1; y++)
        hline(bmp, 1, y, w - 2,
              shade(l.body, l.body_top + (l.body_bottom - l.body_top) * y / (h - 1)));
    rect(bmp, 0, 0, w - 1, h - 1, l.rim);
    hline(bmp, 1, 1, w - 2, l.upper_edge);
    hline(bmp, 1, h - 2, w - 2, l.lower_edge);
    // Clipped corners let the backdrop show through the masked blit.
    set_corners(bmp, 0, 0, w - 1, h - 1, COLOUR_MASK);
    TextStyle style = label_style(label, w, l);
    draw_text_centred(bmp, label, w / 2, (h - text_height(style)) / 2, style);
}
