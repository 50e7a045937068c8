/*
 * Keeps the game as a list of moves and travels through it by replaying them. history_length
 * counts the moves on the board and history_end those that can be reached by putting back, so
 * history_length never exceeds history_end. Putting back commits one more move on the present
 * board, while taking back resets the game and replays a shorter list. Replays use the same
 * from_square, to_square and commit_move as a live move, so they overwrite those shared values.
 */
#include "history.h"

#include <algorithm>

#include "rules/board.h"
#include "rules/game_state.h"
#include "rules/log.h"
#include "rules/move_commit.h"
#include "rules/move_validation.h"

Move history_moves[HISTORY_PLIES_MAX];
int history_length = 0;
int history_end = 0;

void new_history() {
    reset_game_state();
    history_length = 0;
    history_end = 0;
}

// Reads the move from the shared state, so it must run before from_square, to_square or the
// captures change again. With length 3 and end 5, noting a move gives 4 and 4: the old plies 3 and
// 4 are gone.
bool note_move() {
    if (history_length == HISTORY_PLIES_MAX) {
        return false;
    }
    Move &move = history_moves[history_length];
    move.from = from_square;
    move.to = to_square;
    move.captured_count = captured_count;
    for (int i = 0; i < captured_count; ++i) {
        move.captured[i] = captured_squares[i];
    }
    move.wins = game_result != RESULT_NONE;
    ++history_length;
    history_end = history_length;
    return true;
}

// Past moves are replayed without bursts: they are no news.
static void replay_move(const Move &move) {
    from_square = move.from;
    to_square = move.to;
    commit_move(false);
}

static void rebuild(int plies, const char *event) {
    reset_game_state();
    for (int i = 0; i < plies; ++i) {
        replay_move(history_moves[i]);
    }
    // history_end is left alone, so the moves beyond plies can still be put back.
    history_length = plies;
    set_text_line(event_line, event);
}

bool take_back() {
    if (history_length == 0) {
        return false;
    }
    rebuild(history_length - 1, "move taken back");
    return true;
}

bool put_back() {
    if (history_length == history_end) {
        return false;
    }
    replay_move(history_moves[history_length]);
    ++history_length;
    set_text_line(event_line, "move put back");
    return true;
}

// White makes the even plies, counted from 0.
static bool made_by_brown(int ply) {
    return ply % 2 == 1;
}

// Finds the player's newest ply and keeps only those before it. With 4 plies played and the player
// white, ply 3 is brown's and ply 2 white's, so rebuild(2) removes both.
bool take_back_own(bool player_is_brown) {
    for (int ply = history_length - 1; ply >= 0; --ply) {
        if (made_by_brown(ply) == player_is_brown) {
            rebuild(ply, "move taken back");
            return true;
        }
    }
    return false;
}

static bool belongs_to_mover(int piece) {
    return brown_to_move ? piece == PIECE_BROWN : piece == PIECE_WHITE || piece == PIECE_KING;
}

// The written order may differ from the order of capture, so only the sets are compared; the equal
// counts keep both ranges the same length.
static bool same_captures(const Move &written) {
    return written.captured_count == captured_count &&
           std::is_permutation(written.captured, written.captured + captured_count,
                               captured_squares);
}

// The captures and the win mark may be left out; when written they must be what the rules did.
static bool play_text(const char *text) {
    Move written;
    // parse_move comes first because written.from may index the board only once it is known to be
    // a square.
    if (!parse_move(text, written) || game_result != RESULT_NONE ||
        history_length == HISTORY_PLIES_MAX || !belongs_to_mover(board[written.from].piece)) {
        return false;
    }
    from_square = written.from;
    to_square = written.to;
    log_paused = true;
    const int validity = validate_move();
    log_paused = false;
    if (validity != MOVE_OK) {
        return false;
    }
    commit_move(false);
    note_move();
    const Move &made = history_moves[history_length - 1];
    return (written.captured_count == 0 || same_captures(written)) && (!written.wins || made.wins);
}

int replay_moves(const char *const *texts, int count) {
    new_history();
    int played = 0;
    while (played < count && play_text(texts[played])) {
        ++played;
    }
    // A text can fail on its captures or win mark after its move was already committed and noted.
    // Rebuilding removes that move from the board, and cutting history_end keeps it from being put
    // back.
    if (played < count) {
        rebuild(played, "");
        history_end = played;
    }
    return played;
}
