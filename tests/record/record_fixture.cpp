/*
 * Takes snapshots of the game's global state for the record tests, to be compared and printed, and
 * plays single random moves on that state. A snapshot copies only the piece codes from the board,
 * not the other fields of its cells. A move goes through from_square and to_square to commit_move
 * and then to note_move, whose answer is the result.
 */
#include "record_fixture.h"

#include "record/history.h"
#include "rules/fixture.h"
#include "rules/game_state.h"
#include "rules/log.h"
#include "rules/move_commit.h"

bool Position::operator==(const Position &other) const {
    return pieces == other.pieces && brown_taken == other.brown_taken &&
           white_taken == other.white_taken && brown_to_move == other.brown_to_move &&
           game_result == other.game_result && result_line == other.result_line;
}

std::ostream &operator<<(std::ostream &out, const Position &position) {
    for (int square = 0; square < SQUARE_COUNT; ++square) {
        const int piece = position.pieces[square];
        // A piece code is itself a character, so only PIECE_NONE needs a sign of its own.
        out << (square % BOARD_SIDE == 0 ? "\n" : " ") << (piece == PIECE_NONE ? '.' : char(piece));
    }
    return out << "\ntaken brown " << position.brown_taken << " white " << position.white_taken
               << ", brown to move " << position.brown_to_move << ", result "
               << position.game_result << " \"" << position.result_line << '"';
}

Position current_position() {
    Position position;
    for (int square = 0; square < SQUARE_COUNT; ++square) {
        position.pieces[square] = board[square].piece;
    }
    position.brown_taken = brown_taken;
    position.white_taken = white_taken;
    position.brown_to_move = brown_to_move;
    position.game_result = game_result;
    position.result_line = result_line;
    return position;
}

bool play_random_move(std::mt19937 &random) {
    int from = -1;
    int to = -1;
    // The many trial validations would fill the log.
    log_paused = true;
    // The result is tested first, so a finished game draws nothing from the generator.
    const bool found = game_result == RESULT_NONE && random_move(random, from, to);
    log_paused = false;
    if (!found) {
        return false;
    }
    from_square = from;
    to_square = to;
    commit_move(false);
    return note_move();
}
