/*
 * Paints the menu's night scene from back to front: sky, moon, far hills, fortress, near hills,
 * pines and title. Each layer simply covers what is already there, so the order of the calls in
 * draw_backdrop is what gives the depth. Colours come from shade(), which takes a ramp and a
 * level, and scattered details take their places from noise(). The hills and the pines share
 * hill_top(), which is how the trees find the ground.
 */
#include "art.h"

#include <cmath>

#include "palette.h"
#include "text.h"
#include "texture.h"

namespace {

// The foot of the fortress, and the scale for the sky's gradient and the height of the stars.
constexpr int HORIZON = 420;
constexpr int MOON_X = 560;
constexpr int MOON_Y = 118;
constexpr int MOON_RADIUS = 22;
// Each crater is an x and y offset from the moon's centre, then a radius.
constexpr int CRATERS[][3] = {{-8, -6, 6}, {7, 4, 5}, {-3, 11, 4}, {10, -10, 3}};

void draw_sky(BITMAP *bmp) {
    for (int y = 0; y < bmp->h; y++) {
        for (int x = 0; x < bmp->w; x++) {
            // Dithering blends the few sky colours into one long gradient.
            double level = 0.95 * y / HORIZON + 0.09 * (noise(x, y, 7) - 0.5);
            putpixel(bmp, x, y, shade(NIGHT, level));
        }
    }
    for (int i = 0; i < 160; i++) {
        // The second argument keeps the draws for one star apart: 0 for x, 1 for y, 2 for
        // brightness. The factor 0.75 keeps stars above y 315.
        int x = static_cast<int>(noise(i, 0, 11) * bmp->w);
        int y = static_cast<int>(noise(i, 1, 11) * HORIZON * 0.75);
        double brightness = noise(i, 2, 11);
        putpixel(bmp, x, y, brightness > 0.9 ? COLOUR_FONT : shade(STEEL, 0.45 + 0.4 * brightness));
        // Only stars already in the brightest colour, above 0.9, can get these four arms.
        if (brightness > 0.97) {
            putpixel(bmp, x - 1, y, shade(STEEL, 0.6));
            putpixel(bmp, x + 1, y, shade(STEEL, 0.6));
            putpixel(bmp, x, y - 1, shade(STEEL, 0.6));
            putpixel(bmp, x, y + 1, shade(STEEL, 0.6));
        }
    }
}

void draw_moon(BITMAP *bmp) {
    // The halo is drawn from the largest disc inwards, so each smaller one leaves a ring of the
    // last: radii 32, 30, 28, 26 and 24 at levels 0.55, 0.63, 0.71, 0.79 and 0.87.
    for (int r = MOON_RADIUS + 10; r > MOON_RADIUS; r -= 2)
        circlefill(bmp, MOON_X, MOON_Y, r,
                   shade(NIGHT, 0.55 + 0.4 * (MOON_RADIUS + 10 - r) / 10.0));
    for (int y = -MOON_RADIUS; y <= MOON_RADIUS; y++) {
        for (int x = -MOON_RADIUS; x <= MOON_RADIUS; x++) {
            // Distance from the centre, 1.0 at the rim; the corners of the scanned square lie
            // beyond it and keep the sky.
            double d = std::hypot(x, y) / MOON_RADIUS;
            if (d > 1.0)
                continue;
            // Darkens towards the rim and a little towards the lower right. Before craters the
            // centre is 0.95, the leftmost point 0.78 and the rightmost 0.62.
            double level = 0.95 - 0.25 * d * d - 0.08 * (x + y) / MOON_RADIUS;
            for (const auto &crater : CRATERS)
                if (std::hypot(x - crater[0], y - crater[1]) < crater[2])
                    level -= 0.1;
            putpixel(bmp, MOON_X + x, MOON_Y + y, shade(IVORY, level));
        }
    }
}

double hill_top(int x, int base, double height, int seed) {
    // The weights 0.6, 0.3 and 0.1 add up to 1, so wave stays within -1 and 1 and the result
    // between base - height and base. With base 400 and height 70 the ridge lies between y 330 and
    // 400.
    double wave = std::sin(x * 0.011 + seed) * 0.6 + std::sin(x * 0.031 + 2 * seed) * 0.3 +
                  std::sin(x * 0.09 + 3 * seed) * 0.1;
    return base - height * (0.5 + 0.5 * wave);
}

void draw_hills(BITMAP *bmp, int base, double height, int seed, int colour) {
    for (int x = 0; x < bmp->w; x++)
        vline(bmp, x, static_cast<int>(hill_top(x, base, height, seed)), bmp->h - 1, colour);
}

// Three overlapping triangles on a trunk. For height 40 the trunk is 8 pixels, the tiers start 8,
// 18 and 28 above the ground with half widths 13, 9 and 5, and the tip is 48 up, so a tree stands
// taller than its height argument.
void draw_pine(BITMAP *bmp, int x, int ground, int height, int colour) {
    vline(bmp, x, ground - height / 5, ground, colour);
    for (int tier = 0; tier < 3; tier++) {
        int bottom = ground - height / 5 - tier * height / 4;
        int half = (3 - tier) * height / 10 + 1;
        triangle(bmp, x - half, bottom, x + half, bottom, x, bottom - height / 2, colour);
    }
}

// A tower with a pointed roof, lit by the moon from the right.
void draw_tower(BITMAP *bmp, int left, int right, int top, int apex) {
    int bottom = HORIZON;
    rectfill(bmp, left, top, right, bottom, shade(SLATE, 0.22));
    vline(bmp, right, top, bottom, shade(SLATE, 0.45));
    // The courses stop at right - 1 to leave the moonlit edge unbroken.
    for (int y = top + 6; y < bottom; y += 7)
        hline(bmp, left, y, right - 1, shade(SLATE, 0.12));
    int centre = (left + right) / 2;
    triangle(bmp, left - 4, top, right + 4, top, centre, apex, shade(SLATE, 0.05));
    line(bmp, centre, apex, right + 4, top, shade(SLATE, 0.3));
}

void draw_window(BITMAP *bmp, int x, int y, int w, int h) {
    rectfill(bmp, x - 1, y - 1, x + w, y + h, shade(FIRE, 0.25));
    rectfill(bmp, x, y, x + w - 1, y + h - 1, shade(FIRE, 0.7));
}

void draw_fortress(BITMAP *bmp) {
    int wall_top = 330;
    rectfill(bmp, 412, wall_top, 590, HORIZON, shade(SLATE, 0.18));
    for (int x = 412; x < 590; x += 9)
        rectfill(bmp, x, wall_top - 6, x + 4, wall_top, shade(SLATE, 0.18));
    for (int y = wall_top + 7; y < HORIZON; y += 7)
        hline(bmp, 412, y, 589, shade(SLATE, 0.1));
    // The side towers come after the wall because they cover its two ends, at x 412 and 590. The
    // keep is centred on x 501, which the gate and the banner pole share.
    draw_tower(bmp, 398, 428, 290, 252);
    draw_tower(bmp, 574, 604, 290, 252);
    draw_tower(bmp, 476, 526, 238, 176);
    // The open gate glows with the fire inside.
    rectfill(bmp, 489, 391, 513, HORIZON, shade(FIRE, 0.15));
    // Each arch is a disc as wide as the rectangle under it: radius 12 around 501 spans 489 to
    // 513, the same as the doorway.
    circlefill(bmp, 501, 391, 12, shade(FIRE, 0.15));
    rectfill(bmp, 492, 393, 510, HORIZON, shade(FIRE, 0.45));
    circlefill(bmp, 501, 393, 9, shade(FIRE, 0.45));
    rectfill(bmp, 496, 400, 506, HORIZON, shade(FIRE, 0.7));
    draw_window(bmp, 497, 262, 8, 14);
    draw_window(bmp, 410, 310, 5, 9);
    draw_window(bmp, 586, 310, 5, 9);
    draw_window(bmp, 455, 350, 4, 8);
    draw_window(bmp, 545, 350, 4, 8);
    // The king's banner above the keep.
    vline(bmp, 501, 160, 176, shade(STEEL, 0.5));
    triangle(bmp, 502, 160, 502, 168, 516, 164, shade(GOLD, 0.75));
}

void draw_title(BITMAP *bmp) {
    TextStyle outline = plain_text(COLOUR_BLACK);
    outline.scale_x = outline.scale_y = 6;
    // Scale and tightness must match the title's style below, or the outline would not line up
    // with the letters.
    outline.tight = true;
    TextStyle title = graded_text(GOLD, 1.0, 0.35);
    title.scale_x = title.scale_y = 6;
    title.tight = true;
    int width = text_width("Stenvarda", title);
    int x = (bmp->w - width) / 2;
    int y = 18;
    // Sixteen black copies reach 2 pixels up and left but 4 down and right, so the outline doubles
    // as a shadow. The coloured title has to follow them.
    for (int oy = -2; oy <= 4; oy += 2)
        for (int ox = -2; ox <= 4; ox += 2)
            draw_text(bmp, "Stenvarda", x + ox, y + oy, outline);
    draw_text(bmp, "Stenvarda", x, y, title);
    TextStyle subtitle = plain_text(shade(IVORY, 0.85));
    subtitle.shadow_colour = COLOUR_BLACK;
    draw_text_centred(bmp, "a game of the king's escape", bmp->w / 2, 78, subtitle);
    int rule = shade(GOLD, 0.5);
    hline(bmp, bmp->w / 2 - 120, 91, bmp->w / 2 - 8, rule);
    hline(bmp, bmp->w / 2 + 8, 91, bmp->w / 2 + 120, rule);
    // Four points around the rule's y of 91, 4 pixels each way, inside the gap of 8 left on either
    // side of the middle.
    int diamond[] = {bmp->w / 2, 87, bmp->w / 2 + 4, 91, bmp->w / 2, 95, bmp->w / 2 - 4, 91};
    polygon(bmp, 4, diamond, shade(GOLD, 0.8));
}

} // namespace

void draw_backdrop(BITMAP *bmp) {
    draw_sky(bmp);
    draw_moon(bmp);
    draw_hills(bmp, 400, 70, 1, shade(SLATE, 0.32));
    draw_fortress(bmp);
    draw_hills(bmp, 470, 60, 4, shade(NIGHT, 0.12));
    for (int i = 0; i < 24; i++) {
        int x = static_cast<int>(noise(i, 3, 17) * bmp->w);
        // Base, height and seed must be those of the near hills above, or the pines would float or
        // sink. The extra 4 pixels root the trunk in the slope.
        int ground = static_cast<int>(hill_top(x, 470, 60, 4)) + 4;
        draw_pine(bmp, x, ground, 22 + static_cast<int>(noise(i, 4, 17) * 26), shade(NIGHT, 0.05));
    }
    draw_title(bmp);
}
