#include "sparring.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace {

constexpr int WIN = 100000;
constexpr int INFINITE = 1000000;

// In hundredths of a white piece.
constexpr int WHITE_PIECE = 100;
constexpr int BROWN_PIECE = 50;
constexpr int KING_SEES_CORNER = 400; // one move from winning
constexpr int KING_OPEN_LINE = 20;    // a line to the edge with nothing on it
constexpr int CORNER_STEP = 8;        // each step between the king and its nearest corner
constexpr int BROWN_BESIDE_KING = 35;

constexpr int LAST = SPAR_SIDE - 1;
constexpr int STEPS[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};

// From white's side: material, the king's way out, and brown's grip on the king.
int evaluate_for_white(const SparBoard &board) {
    int score = 0;
    int king_row = 0;
    int king_column = 0;
    for (int row = 0; row < SPAR_SIDE; ++row) {
        for (int column = 0; column < SPAR_SIDE; ++column) {
            const char piece = board.piece[row][column];
            score += piece == SPAR_WHITE ? WHITE_PIECE : piece == SPAR_BROWN ? -BROWN_PIECE : 0;
            if (piece == SPAR_KING) {
                king_row = row;
                king_column = column;
            }
        }
    }
    for (const auto &step : STEPS) {
        int row = king_row + step[0];
        int column = king_column + step[1];
        while (row >= 0 && row < SPAR_SIDE && column >= 0 && column < SPAR_SIDE &&
               board.piece[row][column] == SPAR_EMPTY) {
            row += step[0];
            column += step[1];
        }
        const int last_row = row - step[0];
        const int last_column = column - step[1];
        const bool open = row < 0 || row >= SPAR_SIDE || column < 0 || column >= SPAR_SIDE;
        if (open && (last_row == 0 || last_row == LAST) &&
            (last_column == 0 || last_column == LAST)) {
            score += KING_SEES_CORNER;
        } else if (open) {
            score += KING_OPEN_LINE;
        }
        const int beside_row = king_row + step[0];
        const int beside_column = king_column + step[1];
        if (beside_row >= 0 && beside_row < SPAR_SIDE && beside_column >= 0 &&
            beside_column < SPAR_SIDE && board.piece[beside_row][beside_column] == SPAR_BROWN) {
            score -= BROWN_BESIDE_KING;
        }
    }
    const int rows_away = std::min(king_row, LAST - king_row);
    const int columns_away = std::min(king_column, LAST - king_column);
    return score - CORNER_STEP * (rows_away + columns_away);
}

// For the side to move; a decided game scores sooner wins higher.
int search(const SparBoard &board, int depth, int alpha, int beta, int ply) {
    if (board.winner != SPAR_EMPTY) {
        return board.winner == board.mover ? WIN - ply : ply - WIN;
    }
    if (depth == 0) {
        const int score = evaluate_for_white(board);
        return board.mover == SPAR_WHITE ? score : -score;
    }
    SparMove moves[SPAR_MOVES_MAX];
    const int count = spar_moves(board, moves);
    // Stuck: the game goes no further, which is no better for one side than the other.
    int best = count == 0 ? 0 : -INFINITE;
    for (int i = 0; i < count && best < beta; ++i) {
        SparBoard next = board;
        spar_play(next, moves[i]);
        const int score = -search(next, depth - 1, -beta, -std::max(alpha, best), ply + 1);
        best = std::max(best, score);
    }
    return best;
}

uint64_t next_random(uint64_t &state) {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    return state;
}

} // namespace

SparMove spar_choose(const SparBoard &board, int depth, uint64_t &random_state) {
    SparMove moves[SPAR_MOVES_MAX];
    const int count = spar_moves(board, moves);
    if (random_state == 0) {
        random_state = 1;
    }
    // In a random order the first of the best is any of them.
    for (int i = count - 1; i > 0; --i) {
        std::swap(moves[i], moves[next_random(random_state) % static_cast<uint64_t>(i + 1)]);
    }
    SparMove best_move = moves[0];
    int best = -INFINITE;
    for (int i = 0; i < count; ++i) {
        SparBoard next = board;
        spar_play(next, moves[i]);
        const int score = -search(next, depth - 1, -INFINITE, -best, 1);
        if (score > best) {
            best = score;
            best_move = moves[i];
        }
    }
    return best_move;
}
