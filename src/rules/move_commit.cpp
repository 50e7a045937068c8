#include "move_commit.h"

#include "board.h"
#include "captures.h"
#include "game_state.h"
#include "win.h"

// Captures are judged only after the win test and before the turn passes, so a winning move
// takes nothing and resolve_captures still sees the mover in brown_to_move.
void commit_move(bool bursts) {
    board[to_square].piece = board[from_square].piece;
    board[from_square].piece = PIECE_NONE;
    captured_count = 0;
    game_result = check_win();
    if (game_result != RESULT_WHITE_WINS && game_result != RESULT_BROWN_WINS &&
        game_result != RESULT_DRAW) {
        capture_bursts = bursts;
        resolve_captures();
        capture_bursts = true;
    }
    brown_to_move = brown_to_move == 0 ? 1 : 0;
}
