/*
 * Plays seeded random games and checks the board after each move. Every game resets the position,
 * turn, capture counters and result, then alternates random_move and commit until there is a
 * result, no legal move, or the move limit. The move is checked for shape and a clear path before
 * it is committed, the piece rules and counters after. Final totals make sure that some games
 * ended and that captures happened.
 */
#include <filesystem>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "fixture.h"
#include "rules/board.h"
#include "rules/game_state.h"
#include "rules/log.h"
#include "rules/move_commit.h"
#include "rules/move_validation.h"

namespace {

const int GAMES = 150;
const int MAX_MOVES = 200;

// A legal move enters empty squares only.
bool path_clear(int from, int to) {
    // Needs two squares on one row or column. From 3 to 1 the direction is -1 and squares 2 and 1
    // are tested: the target is included, the start is not.
    const int step = square_row(from) == square_row(to) ? 1 : BOARD_SIDE;
    const int direction = to > from ? step : -step;
    for (int square = from + direction; square != to + direction; square += direction) {
        if (board[square].piece != PIECE_NONE) {
            return false;
        }
    }
    return true;
}

void expect_invariants() {
    int kings = 0;
    for (int square = 0; square < SQUARE_COUNT; ++square) {
        const int piece = board[square].piece;
        ASSERT_TRUE(piece == PIECE_NONE || piece == PIECE_BROWN || piece == PIECE_WHITE ||
                    piece == PIECE_KING)
            << "square " << square << " holds " << piece;
        kings += piece == PIECE_KING;
        if (is_corner_square(square) || square == THRONE) {
            ASSERT_TRUE(piece == PIECE_NONE || piece == PIECE_KING) << "square " << square;
        }
    }
    ASSERT_EQ(kings, 1);
    // The starting position has 24 brown and 12 white pieces besides the king, so each loss must
    // show in its counter.
    ASSERT_EQ(brown_taken, 24 - count_pieces(PIECE_BROWN));
    ASSERT_EQ(white_taken, 12 - count_pieces(PIECE_WHITE));
}

TEST(RandomGames, KeepTheBoardInvariants) {
    // Must come before the directory is created, so that it lands in the temporary place and is
    // removed with it.
    TempWorkDir work_dir;
    // A log that cannot be opened keeps the many validation calls cheap.
    std::filesystem::create_directory(LOG_FILE_NAME);
    std::mt19937 random(1234);
    int finished = 0;
    int captures = 0;
    for (int game = 0; game < GAMES; ++game) {
        setup_board();
        // The counters must restart with the board, or the previous game's captures would break
        // the sums in expect_invariants.
        brown_to_move = 0;
        brown_taken = 0;
        white_taken = 0;
        game_result = RESULT_NONE;
        for (int move = 0; move < MAX_MOVES && game_result == RESULT_NONE; ++move) {
            int from = -1;
            int to = -1;
            if (!random_move(random, from, to)) {
                break;
            }
            ASSERT_EQ(board[to].piece, PIECE_NONE);
            ASSERT_TRUE(square_row(from) == square_row(to) ||
                        square_column(from) == square_column(to));
            ASSERT_TRUE(path_clear(from, to)) << from << " to " << to;
            const int taken_before = brown_taken + white_taken;
            commit(from, to);
            captures += brown_taken + white_taken - taken_before;
            expect_invariants();
            // A failed ASSERT in expect_invariants leaves only that helper, so the test has to
            // stop itself here.
            if (HasFatalFailure()) {
                return;
            }
        }
        finished += game_result != RESULT_NONE;
    }
    // The games must reach the interesting parts of the rules.
    EXPECT_GT(finished, 0);
    // More than one capture per game on average.
    EXPECT_GT(captures, GAMES);
}

} // namespace
