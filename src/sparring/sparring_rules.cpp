#include "sparring.h"

#include <initializer_list>

namespace {

constexpr int LAST = SPAR_SIDE - 1;
constexpr int MIDDLE = SPAR_SIDE / 2; // the throne's row and column

constexpr int STEPS[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};

bool on_board(int row, int column) {
    return row >= 0 && row < SPAR_SIDE && column >= 0 && column < SPAR_SIDE;
}

bool is_corner(int row, int column) {
    return (row == 0 || row == LAST) && (column == 0 || column == LAST);
}

bool is_throne(int row, int column) {
    return row == MIDDLE && column == MIDDLE;
}

bool is_edge(int row, int column) {
    return row == 0 || row == LAST || column == 0 || column == LAST;
}

bool is_mover(char mover, char piece) {
    return mover == SPAR_WHITE ? piece == SPAR_WHITE || piece == SPAR_KING : piece == SPAR_BROWN;
}

// Only a white piece or a brown piece is ever taken; the king is lost by enclosure alone.
char prey_of(char mover) {
    return mover == SPAR_WHITE ? SPAR_BROWN : SPAR_WHITE;
}

char judge(const SparBoard &board) {
    int king_row = -1;
    int king_column = -1;
    for (int row = 0; row < SPAR_SIDE; ++row) {
        for (int column = 0; column < SPAR_SIDE; ++column) {
            if (board.piece[row][column] == SPAR_KING) {
                king_row = row;
                king_column = column;
            }
        }
    }
    if (is_corner(king_row, king_column)) {
        return SPAR_WHITE;
    }
    if (is_edge(king_row, king_column)) {
        return SPAR_EMPTY;
    }
    // Beside the throne the throne's own side is not needed.
    for (const auto &step : STEPS) {
        const int row = king_row + step[0];
        const int column = king_column + step[1];
        if (board.piece[row][column] != SPAR_BROWN && !is_throne(row, column)) {
            return SPAR_EMPTY;
        }
    }
    return SPAR_BROWN;
}

int take_if(SparBoard &board, int row, int column, bool enclosed) {
    if (enclosed && board.piece[row][column] == prey_of(board.mover)) {
        board.piece[row][column] = SPAR_EMPTY;
        return 1;
    }
    return 0;
}

// Next to a corner the corner cannot help: a piece on one of its two neighbours is taken when
// the mover holds the other neighbour and the square beyond the piece along its edge, and has
// just stepped onto one of those two.
int take_beside_corners(SparBoard &board, int row, int column) {
    int taken = 0;
    for (int corner_row : {0, LAST}) {
        for (int corner_column : {0, LAST}) {
            const int inward_row = corner_row == 0 ? 1 : -1;
            const int inward_column = corner_column == 0 ? 1 : -1;
            const int row_beside[2] = {corner_row, corner_row + inward_row};
            const int column_beside[2] = {corner_column + inward_column, corner_column};
            // Victim on one neighbour, its partners the other neighbour and the square beyond it.
            for (int victim = 0; victim < 2; ++victim) {
                const int other = 1 - victim;
                const int beyond_row = row_beside[victim] + (victim == 1 ? inward_row : 0);
                const int beyond_column = column_beside[victim] + (victim == 0 ? inward_column : 0);
                const bool entered = (row == row_beside[other] && column == column_beside[other]) ||
                                     (row == beyond_row && column == beyond_column);
                const bool held =
                    is_mover(board.mover, board.piece[row_beside[other]][column_beside[other]]) &&
                    is_mover(board.mover, board.piece[beyond_row][beyond_column]);
                taken += take_if(board, row_beside[victim], column_beside[victim], entered && held);
            }
        }
    }
    return taken;
}

int take_enclosed(SparBoard &board, int row, int column) {
    int taken = 0;
    for (const auto &step : STEPS) {
        // A piece arriving on the left or right edge takes along the edge only.
        if (step[1] != 0 && (column == 0 || column == LAST)) {
            continue;
        }
        const int partner_row = row + 2 * step[0];
        const int partner_column = column + 2 * step[1];
        if (on_board(partner_row, partner_column)) {
            taken += take_if(board, row + step[0], column + step[1],
                             is_mover(board.mover, board.piece[partner_row][partner_column]));
        }
    }
    return taken + take_beside_corners(board, row, column);
}

} // namespace

int spar_moves(const SparBoard &board, SparMove moves[SPAR_MOVES_MAX]) {
    int count = 0;
    if (board.winner != SPAR_EMPTY) {
        return 0;
    }
    for (int row = 0; row < SPAR_SIDE; ++row) {
        for (int column = 0; column < SPAR_SIDE; ++column) {
            const char piece = board.piece[row][column];
            if (!is_mover(board.mover, piece)) {
                continue;
            }
            for (const auto &step : STEPS) {
                int to_row = row + step[0];
                int to_column = column + step[1];
                // The empty throne is passed over; only the king stops on it or on a corner.
                for (; on_board(to_row, to_column) && board.piece[to_row][to_column] == SPAR_EMPTY;
                     to_row += step[0], to_column += step[1]) {
                    if (piece == SPAR_KING ||
                        !(is_corner(to_row, to_column) || is_throne(to_row, to_column))) {
                        moves[count++] = {row, column, to_row, to_column};
                    }
                }
            }
        }
    }
    return count;
}

int spar_play(SparBoard &board, const SparMove &move) {
    board.piece[move.to_row][move.to_column] = board.piece[move.from_row][move.from_column];
    board.piece[move.from_row][move.from_column] = SPAR_EMPTY;
    board.winner = judge(board);
    const int taken =
        board.winner == SPAR_EMPTY ? take_enclosed(board, move.to_row, move.to_column) : 0;
    board.mover = board.mover == SPAR_WHITE ? SPAR_BROWN : SPAR_WHITE;
    return taken;
}
