#pragma once

#include "play/play_state.h"
#include "play/slide.h"
#include "rules/board.h"
#include "rules/game_state.h"

// The state a game has right after its start: starting position, white to move, nothing selected.
inline void reset_play_state() {
    setup_board();
    brown_to_move = 0;
    game_result = RESULT_NONE;
    brown_taken = 0;
    white_taken = 0;
    piece_selected = 0;
    selected_kind = SLIDE_NONE;
    slide_kind = SLIDE_NONE;
    slide_direction = DIR_NONE;
    quit_requested = 0;
    click_pending = 0;
    highlight_x = 0;
    highlight_y = 0;
    set_text_line(result_line, "");
    set_text_line(event_line, "");
}

inline void clear_board() {
    for (Cell &cell : board) {
        cell.piece = PIECE_NONE;
    }
}

// Points the click at a pixel inside the square, off its top-left corner.
inline void aim_at_square(int square) {
    click_x = BOARD_LEFT + square_column(square) * SQUARE_PIXELS + 10;
    click_y = BOARD_TOP + square_row(square) * SQUARE_PIXELS + 20;
}

// Steps the running slide until it commits, but no longer than the longest slide (ten squares),
// so a slide that never arrives fails the test instead of hanging it.
inline void run_slide() {
    for (int call = 0; call < 10 * SQUARE_PIXELS && slide_kind != SLIDE_NONE; ++call) {
        step_slide();
    }
}
