#include "result_banner.h"

#include <allegro.h>

#include "game_loop.h"
#include "play_state.h"
#include "rules/board.h"
#include "rules/game_state.h"
#include "screen_layout.h"
#include "shell/asset_table.h"
#include "shell/assets.h"

// The result is written at twice the font's size, to be read at a glance.
static constexpr int RESULT_SCALE = 2;
static constexpr int BOARD_CENTRE_X = BOARD_LEFT + BOARD_SIDE * SQUARE_PIXELS / 2;
static constexpr int BOARD_CENTRE_Y = BOARD_TOP + BOARD_SIDE * SQUARE_PIXELS / 2;
static constexpr int BANNER_WIDTH = ASSET_TABLE[ASSET_RESULT_BANNER].width;
static constexpr int BANNER_HEIGHT = ASSET_TABLE[ASSET_RESULT_BANNER].height;
static constexpr int BANNER_LEFT = BOARD_CENTRE_X - BANNER_WIDTH / 2;
static constexpr int BANNER_TOP = BOARD_CENTRE_Y - BANNER_HEIGHT / 2;
// The plate leaves its upper part to the result.
static constexpr int RESULT_Y = BANNER_TOP + 14;

// The result at the font's size, before it is stretched; made on first use, kept for the run.
static BITMAP *result_text = nullptr;

bool result_banner_shown() {
    return game_result != RESULT_NONE && slide_kind == SLIDE_NONE;
}

bool on_result_banner(int x, int y) {
    return x >= BANNER_LEFT && x < BANNER_LEFT + BANNER_WIDTH && y >= BANNER_TOP &&
           y < BANNER_TOP + BANNER_HEIGHT;
}

void draw_result_banner() {
    masked_blit(asset_bitmap(ASSET_RESULT_BANNER), back_buffer, 0, 0, BANNER_LEFT, BANNER_TOP,
                BANNER_WIDTH, BANNER_HEIGHT);
    const int width = text_length(font, result_line);
    const int height = text_height(font);
    if (result_text == nullptr) {
        result_text = create_bitmap_ex(8, BANNER_WIDTH / RESULT_SCALE, height);
    }
    if (result_text == nullptr || width > result_text->w) {
        return;
    }
    clear_to_color(result_text, COLOUR_MASK);
    textout_ex(result_text, font, result_line, 0, 0, COLOUR_FONT, -1);
    masked_stretch_blit(result_text, back_buffer, 0, 0, width, height,
                        BOARD_CENTRE_X - width * RESULT_SCALE / 2, RESULT_Y, width * RESULT_SCALE,
                        height * RESULT_SCALE);
}
