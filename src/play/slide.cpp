/*
 * Advances the running slide by one pixel per call and commits the move on arrival. Arrival is
 * tested by equality on both axes, so slide_direction must point from the origin's home straight
 * at the target.
 */
#include "slide.h"

#include "play_state.h"
#include "rules/board.h"
#include "rules/game_state.h"
#include "rules/move_commit.h"

void step_slide() {
    Cell &origin = board[from_square];
    switch (slide_direction) {
    case DIR_LEFT:
        --origin.draw_x;
        break;
    case DIR_RIGHT:
        ++origin.draw_x;
        break;
    case DIR_UP:
        --origin.draw_y;
        break;
    case DIR_DOWN:
        ++origin.draw_y;
        break;
    }
    if (origin.draw_x == origin.target_x && origin.draw_y == origin.target_y) {
        slide_kind = SLIDE_NONE;
        commit_move(true);
    }
}
