// The scaled copy of the picture to the screen, on the library's 8-bit screen (which converts
// every pixel for a true-colour display) and on a 32-bit screen that the game fills itself.
// Needs a virtual screen of 2560x1920 or more for 4x: run it under xvfb-run.

#include <allegro.h>

#include <benchmark/benchmark.h>

#include "display/display.h"

namespace {

BITMAP *picture = nullptr;

bool open_scaled_screen(int depth, int factor) {
    static bool started = allegro_init() == 0;
    if (!started) {
        return false;
    }
    set_color_depth(depth);
    const bool set = set_gfx_mode(GFX_AUTODETECT_WINDOWED, DISPLAY_WIDTH * factor,
                                  DISPLAY_HEIGHT * factor, 0, 0) == 0;
    set_color_depth(8);
    if (!set) {
        return false;
    }
    set_placement(place_picture(SCREEN_W, SCREEN_H, factor));
    PALETTE palette;
    for (int i = 0; i < PAL_SIZE; ++i) {
        palette[i].r = i % 64;
        palette[i].g = (i / 4) % 64;
        palette[i].b = 63 - i % 64;
    }
    set_palette(palette);
    if (picture == nullptr) {
        picture = create_bitmap_ex(8, DISPLAY_WIDTH, DISPLAY_HEIGHT);
        for (int y = 0; y < DISPLAY_HEIGHT; ++y) {
            for (int x = 0; x < DISPLAY_WIDTH; ++x) {
                putpixel(picture, x, y, (x / 8 + y / 8) % 200 + 20);
            }
        }
    }
    return true;
}

// Arguments: the screen's colour depth and the factor.
void BM_present_picture(benchmark::State &state) {
    const int depth = static_cast<int>(state.range(0));
    const int factor = static_cast<int>(state.range(1));
    if (!open_scaled_screen(depth, factor)) {
        state.SkipWithError("no such screen: run under xvfb-run with a 2560x1920x24 screen");
        return;
    }
    for (auto _ : state) {
        // A picture whose every row changed: the whole scaled copy, as on the first frame.
        forget_shown_rows();
        present_picture(picture);
    }
    state.SetItemsProcessed(state.iterations() * DISPLAY_WIDTH * DISPLAY_HEIGHT * factor * factor);
}
BENCHMARK(BM_present_picture)
    ->ArgNames({"depth", "factor"})
    ->ArgsProduct({{8, 32}, {1, 2, 4}})
    ->Unit(benchmark::kMicrosecond);

} // namespace
