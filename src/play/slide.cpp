#include "slide.h"

#include "play_state.h"
#include "rules/board.h"
#include "rules/captures.h"
#include "rules/game_state.h"
#include "rules/win.h"

// Captures are judged only after the win test and before the turn passes, so a winning move
// takes nothing and resolve_captures still sees the mover in brown_to_move.
static void commit_move() {
    slide_kind = SLIDE_NONE;
    board[to_square].piece = board[from_square].piece;
    board[from_square].piece = PIECE_NONE;
    game_result = check_win();
    if (game_result != RESULT_WHITE_WINS && game_result != RESULT_BROWN_WINS &&
        game_result != RESULT_DRAW) {
        resolve_captures();
    }
    brown_to_move = brown_to_move == 0 ? 1 : 0;
}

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
        commit_move();
    }
}
