/*
 * Judges a position by where the king stands: on a corner white wins, enclosed by brown pieces
 * brown wins, otherwise game_result stays RESULT_NONE.
 */
#include "win.h"

#include "board.h"
#include "game_state.h"

// Indexed by result code.
static const char *const RESULT_TEXTS[] = {"", "WHITE wins the game", "BROWN wins the game",
                                           "It's a draw"};

static bool is_brown(int square) {
    return board[square].piece == PIECE_BROWN;
}

static int find_king() {
    for (int square = 0; square < SQUARE_COUNT; ++square) {
        if (board[square].piece == PIECE_KING) {
            return square;
        }
    }
    return -1;
}

static bool king_enclosed(int king) {
    for (const ThroneNeighbour &beside : THRONE_NEIGHBOURS) {
        if (beside.king_square == king) {
            return is_brown(beside.enclosing[0]) && is_brown(beside.enclosing[1]) &&
                   is_brown(beside.enclosing[2]);
        }
    }
    // On an edge, one of the four lookups below would leave the board or wrap into another row:
    // from square 21, king + 1 is 22, at the far side of the next row.
    if (is_edge_square(king)) {
        return false;
    }
    return is_brown(king - BOARD_SIDE) && is_brown(king + BOARD_SIDE) && is_brown(king - 1) &&
           is_brown(king + 1);
}

int check_win() {
    game_result = RESULT_NONE;
    for (int corner : CORNER_SQUARES) {
        if (board[corner].piece == PIECE_KING) {
            game_result = RESULT_WHITE_WINS;
        }
    }
    // With no king on the board this is -1, which must not reach king_enclosed.
    const int king = find_king();
    if (king >= 0 && king_enclosed(king)) {
        game_result = RESULT_BROWN_WINS;
    }
    set_text_line(result_line, RESULT_TEXTS[game_result]);
    return game_result;
}
