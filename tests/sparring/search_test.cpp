#include <gtest/gtest.h>

#include "sparring/sparring.h"

// The simple searcher is a yardstick only if it sees what is one move away.

namespace {

SparBoard board_of(const char *const rows[SPAR_SIDE], char mover) {
    SparBoard board;
    for (int row = 0; row < SPAR_SIDE; ++row) {
        for (int column = 0; column < SPAR_SIDE; ++column) {
            board.piece[row][column] = rows[row][column];
        }
    }
    board.mover = mover;
    board.winner = SPAR_EMPTY;
    return board;
}

// The king on the top edge sees the top-left corner; brown's pieces on columns 1 and 2 can
// each close the row in time.
const char *const KING_SEES_CORNER[SPAR_SIDE] = {
    "...k.b.....", "...........", "...........", "...........", ".b.........", "...........",
    "..b........", "...........", "........w..", "...........", "...........",
};

// The king off the edge, brown on three sides and a brown piece free to close the fourth.
const char *const KING_ALMOST_ENCLOSED[SPAR_SIDE] = {
    "...........", "...........", "...b.......", "..bk....b..", "...b.......", "...........",
    "...........", "...........", ".........w.", "...........", "...........",
};

struct WinCase {
    const char *name;
    const char *const *rows;
    char mover;
    SparMove win;
};

const WinCase WIN_CASES[] = {
    {"white to the corner", KING_SEES_CORNER, SPAR_WHITE, {0, 3, 0, 0}},
    {"brown closes the fourth side", KING_ALMOST_ENCLOSED, SPAR_BROWN, {3, 8, 3, 4}},
};

TEST(SparringSearch, TakesAWinInOne) {
    for (const WinCase &test : WIN_CASES) {
        for (int depth : {2, 3}) {
            uint64_t random_state = 7;
            const SparMove move = spar_choose(board_of(test.rows, test.mover), depth, random_state);
            EXPECT_EQ(move.from_row, test.win.from_row) << test.name << ", depth " << depth;
            EXPECT_EQ(move.from_column, test.win.from_column) << test.name << ", depth " << depth;
            EXPECT_EQ(move.to_row, test.win.to_row) << test.name << ", depth " << depth;
            EXPECT_EQ(move.to_column, test.win.to_column) << test.name << ", depth " << depth;
        }
    }
}

TEST(SparringSearch, BrownShutsTheKingsWayToTheCorner) {
    for (int depth : {2, 3}) {
        for (uint64_t seed = 1; seed <= 5; ++seed) {
            SparBoard board = board_of(KING_SEES_CORNER, SPAR_BROWN);
            uint64_t random_state = seed;
            spar_play(board, spar_choose(board, depth, random_state));
            SparMove replies[SPAR_MOVES_MAX];
            const int count = spar_moves(board, replies);
            for (int i = 0; i < count; ++i) {
                SparBoard after = board;
                spar_play(after, replies[i]);
                EXPECT_NE(after.winner, SPAR_WHITE) << "depth " << depth << ", seed " << seed;
            }
        }
    }
}

} // namespace
