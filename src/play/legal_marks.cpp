#include "legal_marks.h"

#include <allegro.h>

#include "display/display.h"
#include "game_loop.h"
#include "play_state.h"
#include "rules/board.h"
#include "rules/game_state.h"
#include "rules/move_validation.h"
#include "screen_layout.h"
#include "shell/settings.h"

static constexpr const char *LEGAL_MOVES_SETTING = "legal_moves";
static constexpr const char *SHOWN = "on";
static constexpr const char *HIDDEN = "off";

int legal_marks_shown = 1;

void load_legal_marks_choice() {
    legal_marks_shown = setting(LEGAL_MOVES_SETTING) == HIDDEN ? 0 : 1;
}

void toggle_legal_marks() {
    legal_marks_shown = legal_marks_shown == 1 ? 0 : 1;
    set_setting(LEGAL_MOVES_SETTING, legal_marks_shown == 1 ? SHOWN : HIDDEN);
    save_settings(settings_path());
}

// A light dot in a dark ring shows on light and dark wood and on the gold of the reserved squares.
static void draw_dot(int square) {
    constexpr int RADIUS = 3;
    const int x = BOARD_LEFT + square_column(square) * SQUARE_PIXELS + SQUARE_PIXELS / 2 - 1;
    const int y = BOARD_TOP + square_row(square) * SQUARE_PIXELS + SQUARE_PIXELS / 2 - 1;
    circlefill(back_buffer, x, y, RADIUS + 1, COLOUR_LEGAL_MARK_EDGE);
    circlefill(back_buffer, x, y, RADIUS, COLOUR_LEGAL_MARK);
}

void draw_legal_marks() {
    if (legal_marks_shown == 0 || piece_selected == 0 || slide_kind != SLIDE_NONE) {
        return;
    }
    // Only the piece's own row and column can hold a move.
    for (int i = 0; i < BOARD_SIDE; ++i) {
        const int across = square_row(from_square) * BOARD_SIDE + i;
        const int down = i * BOARD_SIDE + square_column(from_square);
        for (const int square : {across, down}) {
            if (move_allowed(from_square, square)) {
                draw_dot(square);
            }
        }
    }
}
