#include "art.h"

#include <cmath>

#include "palette.h"
#include "rules/board.h"

namespace {

constexpr double BEVEL = 4.0; // radius of the rounded rim of every piece
constexpr double PI = 3.14159265358979323846;

// How light turns into a ramp entry for one material.
struct Material {
    Ramp ramp;
    double darkest;
    double lightest;
};

constexpr Material CHESTNUT_WOOD{CHESTNUT, 0.04, 1.0};
constexpr Material BONE{IVORY, 0.12, 1.0};
constexpr Material GILT{GOLD, 0.1, 1.0};

// A piece seen from above: the height of its surface and its material at one point.
struct Surface {
    double inside; // distance inside the outline; negative outside the piece
    double height;
    Material material;
    double stain; // how much darker the pigment in a carving makes the point, 0 to 1
};

using SurfaceFn = Surface (*)(double dx, double dy);

double rim_profile(double inside) {
    if (inside <= 0.0)
        return 0.0;
    if (inside >= BEVEL)
        return BEVEL;
    double r = BEVEL - inside;
    return std::sqrt(BEVEL * BEVEL - r * r);
}

// A smooth bump of height 1 at distance 0, falling to 0 at the given width.
double bump(double distance, double width) {
    if (distance >= width)
        return 0.0;
    return 0.5 * (1.0 + std::cos(PI * distance / width));
}

double disc_inside(double dx, double dy, double radius) {
    return radius - std::sqrt(dx * dx + dy * dy);
}

// A rounded square, |x|^4 + |y|^4 = r^4, so that white reads as square beside brown's discs.
double rounded_square_inside(double dx, double dy, double radius) {
    return radius - std::pow(dx * dx * dx * dx + dy * dy * dy * dy, 0.25);
}

// Lit from the top left and a little above, with a soft highlight.
double light_level(double slope_x, double slope_y) {
    double nx = -slope_x;
    double ny = -slope_y;
    double nz = 1.0;
    double n = std::sqrt(nx * nx + ny * ny + nz * nz);
    nx /= n;
    ny /= n;
    nz /= n;
    const double lx = -0.47, ly = -0.47, lz = 0.75;
    double diffuse = nx * lx + ny * ly + nz * lz;
    if (diffuse < 0.0)
        diffuse = 0.0;
    double hx = lx, hy = ly, hz = lz + 1.0;
    double h = std::sqrt(hx * hx + hy * hy + hz * hz);
    double facing = (nx * hx + ny * hy + nz * hz) / h;
    double highlight = facing > 0.0 ? std::pow(facing, 40.0) : 0.0;
    return 0.05 + 0.85 * diffuse + 0.35 * highlight;
}

// Pieces are measured in pixels of a board square; a larger bitmap draws the same piece finer.
double pixels_per_unit(BITMAP *bmp) {
    return static_cast<double>(bmp->w) / SQUARE_PIXELS;
}

void draw_token(BITMAP *bmp, SurfaceFn surface) {
    clear_to_color(bmp, COLOUR_MASK);
    const double unit = pixels_per_unit(bmp);
    for (int y = 0; y < bmp->h; y++) {
        for (int x = 0; x < bmp->w; x++) {
            double dx = (x + 0.5) / unit - SQUARE_PIXELS / 2.0;
            double dy = (y + 0.5) / unit - SQUARE_PIXELS / 2.0;
            Surface s = surface(dx, dy);
            if (s.inside < 0.0) {
                // A drop shadow towards the bottom right gives the piece some height on the board.
                if (surface(dx - 1.0, dy - 1.0).inside >= 0.0)
                    putpixel(bmp, x, y, shade(WOOD, 0.06));
                continue;
            }
            const Material &m = s.material;
            if (s.inside < 1.0) {
                putpixel(bmp, x, y, shade(m.ramp, m.darkest));
                continue;
            }
            double slope_x = surface(dx + 0.5, dy).height - surface(dx - 0.5, dy).height;
            double slope_y = surface(dx, dy + 0.5).height - surface(dx, dy - 0.5).height;
            double level = light_level(slope_x, slope_y) * (1.0 - s.stain);
            putpixel(bmp, x, y, shade(m.ramp, m.darkest + (m.lightest - m.darkest) * level));
        }
    }
}

// Brown: a round chestnut disc with a carved ring and a raised boss.
Surface brown_surface(double dx, double dy) {
    double inside = disc_inside(dx, dy, 13.5);
    double d = std::sqrt(dx * dx + dy * dy);
    double groove = bump(std::fabs(d - 7.5), 1.6);
    double height = rim_profile(inside) - 1.4 * groove + 1.2 * bump(d, 3.2);
    return Surface{inside, height, CHESTNUT_WOOD, 0.4 * groove};
}

// White: a square bone tile with a carved plus sign.
Surface white_surface(double dx, double dy) {
    double inside = rounded_square_inside(dx, dy, 13.0);
    constexpr double ARM = 7.0;
    double along_x = std::fabs(dx) > ARM ? std::fabs(dx) - ARM : 0.0;
    double along_y = std::fabs(dy) > ARM ? std::fabs(dy) - ARM : 0.0;
    double to_bar = std::hypot(along_x, std::fabs(dy));
    double to_post = std::hypot(std::fabs(dx), along_y);
    double to_plus = to_bar < to_post ? to_bar : to_post;
    double groove = bump(to_plus, 1.9);
    double height = rim_profile(inside) - 2.0 * groove;
    return Surface{inside, height, BONE, 0.75 * groove};
}

bool in_crown(double dx, double dy) {
    constexpr double BAND_TOP = 1.5;
    constexpr double BAND_BOTTOM = 6.0;
    constexpr double HALF_WIDTH = 8.0;
    if (std::fabs(dx) > HALF_WIDTH || dy > BAND_BOTTOM)
        return false;
    if (dy >= BAND_TOP)
        return true;
    struct Spike {
        double x, tip, half_base;
    };
    const Spike spikes[] = {{-6.0, -6.0, 3.0}, {0.0, -8.5, 3.4}, {6.0, -6.0, 3.0}};
    for (const Spike &s : spikes) {
        if (dy < s.tip)
            continue;
        double half = s.half_base * (dy - s.tip) / (BAND_TOP - s.tip);
        if (std::fabs(dx - s.x) <= half)
            return true;
        if (std::hypot(dx - s.x, dy - s.tip) <= 1.6)
            return true;
    }
    return false;
}

// The king: a larger bone disc with a gilt rim and a raised golden crown.
Surface king_surface(double dx, double dy) {
    double inside = disc_inside(dx, dy, 14.5);
    double height = rim_profile(inside);
    Material material = inside < 3.0 ? GILT : BONE;
    if (in_crown(dx, dy)) {
        height += 1.5;
        material = GILT;
    }
    return Surface{inside, height, material, 0.0};
}

} // namespace

void draw_brown_piece(BITMAP *bmp) {
    draw_token(bmp, brown_surface);
}

void draw_white_piece(BITMAP *bmp) {
    draw_token(bmp, white_surface);
}

void draw_king(BITMAP *bmp) {
    draw_token(bmp, king_surface);
    // Three red stones on the crown's band.
    const int stones[][2] = {{11, 19}, {15, 19}, {19, 19}};
    const double unit = pixels_per_unit(bmp);
    for (const auto &stone : stones) {
        int left = static_cast<int>(stone[0] * unit);
        int top = static_cast<int>(stone[1] * unit);
        rectfill(bmp, left, top, static_cast<int>((stone[0] + 2) * unit) - 1,
                 static_cast<int>((stone[1] + 1) * unit) - 1, shade(FIRE, 0.3));
    }
}
