/*
 * Maps brightness levels to palette entries and fills the palette those entries refer to. A ramp
 * may lie in two separate runs, dark and light, which entry_of joins into one sequence counted
 * from the darkest. build_palette asks level_of what level each step stands for and stores its
 * colour, while shade goes the other way, from level to nearest step. The two formulas must stay
 * inverse, or drawings would get other shades than they ask for.
 */
#include "palette.h"

#include <cmath>

namespace {

// One fixed colour of a ramp at a level from 0 to 1. Keys must be listed in rising order with no
// level repeated, because fill_ramp divides by the distance between neighbours.
struct Key {
    double at;
    int r, g, b;
};

// The level that entry i of a ramp stands for.
double level_of(Ramp ramp, int i) {
    if (i < ramp.dark_size)
        return ramp.split * i / ramp.dark_size;
    int light = i - ramp.dark_size;
    // A light part of a single entry would divide by zero here, so it takes the split level
    // itself.
    return ramp.light_size > 1 ? ramp.split + (1.0 - ramp.split) * light / (ramp.light_size - 1)
                               : ramp.split;
}

// In WOOD, step 5 is entry 239, the last dark one, and step 6 jumps to entry 65, the first light
// one.
int entry_of(Ramp ramp, int i) {
    return i < ramp.dark_size ? ramp.dark_first + i : ramp.light_first + i - ramp.dark_size;
}

void set(PALETTE palette, int index, int r, int g, int b) {
    palette[index].r = static_cast<unsigned char>(r);
    palette[index].g = static_cast<unsigned char>(g);
    palette[index].b = static_cast<unsigned char>(b);
    palette[index].filler = 0;
}

// Fills a ramp by linear interpolation between keys given in 6-bit components.
template <int N> void fill_ramp(PALETTE palette, Ramp ramp, const Key (&keys)[N]) {
    for (int i = 0; i < ramp.dark_size + ramp.light_size; i++) {
        double t = level_of(ramp, i);
        int k = 0;
        // Stopping at N - 2 keeps keys[k + 1] inside the array. WOOD's entry 75 has level 0.5,
        // between the keys at 0.4 and 0.75, so u is about 0.29 and the colour becomes 35, 23, 11.
        while (k < N - 2 && t > keys[k + 1].at)
            k++;
        const Key &a = keys[k];
        const Key &b = keys[k + 1];
        double u = (t - a.at) / (b.at - a.at);
        u = u < 0.0 ? 0.0 : (u > 1.0 ? 1.0 : u);
        set(palette, entry_of(ramp, i), static_cast<int>(std::lround(a.r + (b.r - a.r) * u)),
            static_cast<int>(std::lround(a.g + (b.g - a.g) * u)),
            static_cast<int>(std::lround(a.b + (b.b - a.b) * u)));
    }
}

// Sparks may take any colour of the burst range: keep it warm and bright, apart from the
// selection outline's colours at its start.
static_assert(COLOUR_BURST_FIRST == COLOUR_HIGHLIGHT_FIRST &&
                  COLOUR_HIGHLIGHT_LAST + 1 == FIRE.light_first,
              "the burst range opens with the outline colours, then fire");
static_assert(FIRE.light_first <= COLOUR_STREAM && COLOUR_EVENT < WOOD.light_first,
              "the spark stream and the event text are fire colours");
static_assert(IVORY.light_first + IVORY.light_size - 1 == COLOUR_BURST_LAST,
              "the light shades fill the burst range");
static_assert(WOOD.dark_first > COLOUR_BURST_LAST && CHESTNUT.dark_first > COLOUR_BURST_LAST &&
                  GOLD.dark_first > COLOUR_BURST_LAST && IVORY.dark_first > COLOUR_BURST_LAST,
              "dark shades stay out of the burst range");

// With GOLD's 41 light shades from 137, this admits entries 167 to 177.
static_assert(
    COLOUR_LAST_MOVE > COLOUR_HIGHLIGHT_LAST &&
        COLOUR_LAST_MOVE >= GOLD.light_first + GOLD.light_size * 3 / 4 &&
        COLOUR_LAST_MOVE < GOLD.light_first + GOLD.light_size &&
        COLOUR_LAST_MOVE_EDGE == COLOUR_BLACK,
    "the last move is marked in bright gold edged in black, none of the outline's colours");

} // namespace

// WOOD at 0.7 gives step 6 + 20, entry 85. A level just under the split may round up to the first
// light entry, as 0.29 does (5.8 becomes 6, entry 65), so the two runs meet without a gap.
int shade(Ramp ramp, double level) {
    level = level < 0.0 ? 0.0 : (level > 1.0 ? 1.0 : level);
    int i;
    if (ramp.dark_size > 0 && level < ramp.split)
        i = static_cast<int>(std::lround(level / ramp.split * ramp.dark_size));
    else
        i = ramp.dark_size +
            static_cast<int>(
                std::lround((level - ramp.split) / (1.0 - ramp.split) * (ramp.light_size - 1)));
    return entry_of(ramp, i);
}

void build_palette(PALETTE palette) {
    // Entries that nothing below sets stay black. Components run from 0 to 63, the library's 6-bit
    // range.
    for (int i = 0; i < PAL_SIZE; i++)
        set(palette, i, 0, 0, 0);

    // Colour 0 is the plain ground under the board where the text lines stand.
    set(palette, COLOUR_MASK, 3, 4, 8);
    fill_ramp(palette, NIGHT, {Key{0.0, 2, 3, 9}, Key{0.5, 6, 9, 20}, Key{1.0, 16, 22, 36}});
    fill_ramp(palette, SLATE, {Key{0.0, 8, 10, 14}, Key{1.0, 30, 33, 38}});
    set(palette, COLOUR_NOTICE, 36, 60, 63);

    // The selection outline cycles through cool, saturated colours that no square or piece uses.
    set(palette, COLOUR_HIGHLIGHT_FIRST, 0, 63, 63);
    set(palette, COLOUR_HIGHLIGHT_FIRST + 1, 20, 63, 20);
    set(palette, COLOUR_HIGHLIGHT_FIRST + 2, 63, 16, 63);
    set(palette, COLOUR_HIGHLIGHT_FIRST + 3, 40, 52, 63);
    set(palette, COLOUR_HIGHLIGHT_LAST, 63, 63, 63);

    // Spark stream (40) and event text (45) fall in the orange to yellow part of the fire.
    fill_ramp(palette, FIRE,
              {Key{0.0, 24, 3, 0}, Key{0.2, 46, 8, 0}, Key{0.4, 63, 30, 0}, Key{0.7, 63, 54, 14},
               Key{1.0, 63, 63, 52}});
    // The key at 0.0 colours entry 234 and the key at 1.0 entry 100, as the dark shades lie at the
    // far end of the palette.
    fill_ramp(
        palette, WOOD,
        {Key{0.0, 10, 5, 2}, Key{0.4, 30, 18, 8}, Key{0.75, 48, 34, 18}, Key{1.0, 58, 46, 30}});
    fill_ramp(
        palette, CHESTNUT,
        {Key{0.0, 8, 3, 1}, Key{0.45, 30, 12, 4}, Key{0.8, 46, 24, 10}, Key{1.0, 56, 36, 18}});
    fill_ramp(
        palette, GOLD,
        {Key{0.0, 16, 9, 1}, Key{0.5, 48, 34, 6}, Key{0.8, 62, 52, 16}, Key{1.0, 63, 62, 42}});
    fill_ramp(palette, IVORY, {Key{0.0, 22, 19, 15}, Key{0.5, 44, 41, 34}, Key{1.0, 63, 62, 56}});
    fill_ramp(palette, STEEL, {Key{0.0, 4, 5, 8}, Key{0.5, 24, 27, 33}, Key{1.0, 56, 59, 63}});

    set(palette, COLOUR_CURSOR, 63, 12, 24);
    set(palette, COLOUR_BLACK, 0, 0, 0);
    set(palette, COLOUR_FONT, 63, 63, 63);
}
