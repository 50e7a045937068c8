#include "display/display.h"
#include "play/game_loop.h"
#include "play/particles.h"
#include "play/play_state.h"
#include "play/render.h"
#include "play/screen_layout.h"
#include "rules/board.h"
#include "rules/game_state.h"
#include "shell/asset_table.h"
#include "shell/assets.h"

#include <benchmark/benchmark.h>

namespace {

DATAFILE fake_assets[ASSET_COUNT + 1];

// A round piece on the mask colour, so masked drawing skips about a fifth of each sprite.
BITMAP *make_sprite(int colour) {
    BITMAP *sprite = create_bitmap(SQUARE_PIXELS, SQUARE_PIXELS);
    clear_to_color(sprite, 0);
    circlefill(sprite, 16, 16, 15, colour);
    return sprite;
}

// A mid-game play screen: the starting position, pieces in both trays, a selected piece, the
// text lines, a measured frame rate and both swarms just burst.
bool set_up_play_screen() {
    if (allegro_init() != 0) {
        return false;
    }
    set_color_depth(8);
    if (set_gfx_mode(GFX_AUTODETECT_WINDOWED, SCREEN_WIDTH, SCREEN_HEIGHT, 0, 0) != 0) {
        return false;
    }
    background = create_bitmap(SCREEN_WIDTH, SCREEN_HEIGHT);
    for (int y = 0; y < SCREEN_HEIGHT; ++y) {
        for (int x = 0; x < SCREEN_WIDTH; ++x) {
            putpixel(background, x, y, (x / 8 + y / 8) % 200 + 20);
        }
    }
    fake_assets[ASSET_BACKGROUND].dat = background;
    fake_assets[ASSET_BROWN_PIECE].dat = make_sprite(150);
    fake_assets[ASSET_KING].dat = make_sprite(160);
    fake_assets[ASSET_WHITE_PIECE].dat = make_sprite(170);
    fake_assets[ASSET_COUNT].type = DAT_END;
    assets = fake_assets;
    back_buffer = create_system_bitmap(SCREEN_WIDTH, SCREEN_HEIGHT);
    if (back_buffer == nullptr) {
        return false;
    }

    setup_board();
    brown_taken = 7;
    white_taken = 3;
    highlight_x = highlight_y = 200;
    cursor_x = 300;
    cursor_y = 250;
    pace.frames_last_second = 60;
    set_text_line(turn_line, "brown's turn");
    set_text_line(result_line, "");
    set_text_line(event_line, "selected a brown piece");
    set_text_line(notice_line, "dumped screenshot");
    burst_particles();
    return true;
}

bool play_screen_ready() {
    static const bool ready = set_up_play_screen();
    return ready;
}

void BM_render_frame(benchmark::State &state) {
    if (!play_screen_ready()) {
        state.SkipWithError("no 8-bit graphics mode: run under xvfb-run");
        return;
    }
    burst_particles();
    for (auto _ : state) {
        render_frame();
    }
}
BENCHMARK(BM_render_frame);

// The least any frame costs: the background into the back buffer and the back buffer to the
// screen.
void BM_two_screen_blits(benchmark::State &state) {
    if (!play_screen_ready()) {
        state.SkipWithError("no 8-bit graphics mode: run under xvfb-run");
        return;
    }
    for (auto _ : state) {
        blit(background, back_buffer, 0, 0, 0, 0, SCREEN_WIDTH, SCREEN_HEIGHT);
        blit(back_buffer, screen, 0, 0, 0, 0, SCREEN_WIDTH, SCREEN_HEIGHT);
    }
}
BENCHMARK(BM_two_screen_blits);

void BM_update_particles(benchmark::State &state) {
    burst_particles();
    for (auto _ : state) {
        update_particles();
        benchmark::DoNotOptimize(first_swarm);
        benchmark::DoNotOptimize(second_swarm);
    }
}
BENCHMARK(BM_update_particles);

} // namespace
