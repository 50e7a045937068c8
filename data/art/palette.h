#pragma once

#include <allegro.h>

#include "play/screen_layout.h"

constexpr int COLOUR_BURST_LAST = COLOUR_BURST_FIRST + COLOUR_BURST_COUNT - 1;

// A run of shades from dark to light. Bursts of sparks pick any colour from 20 to 219, so warm
// ramps keep their light shades there and their darkest few outside, where sparks never go.
struct Ramp {
    int dark_first;
    int dark_size;
    double split; // the level at which the light part begins
    int light_first;
    int light_size;
};

constexpr Ramp NIGHT{0, 0, 0.0, 1, 11};
constexpr Ramp SLATE{0, 0, 0.0, 13, 7};
constexpr Ramp FIRE{0, 0, 0.0, 25, 40};
constexpr Ramp WOOD{234, 6, 0.3, 65, 36};
constexpr Ramp CHESTNUT{240, 5, 0.3, 101, 36};
constexpr Ramp GOLD{245, 5, 0.3, 137, 41};
constexpr Ramp IVORY{252, 3, 0.15, 178, 42};
constexpr Ramp STEEL{0, 0, 0.0, 220, 14};

constexpr int COLOUR_BLACK = 251;

// The entry of a ramp at a level from 0 (darkest) to 1 (lightest); levels outside are clamped.
int shade(Ramp ramp, double level);

void build_palette(PALETTE palette);
