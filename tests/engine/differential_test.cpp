#include <algorithm>
#include <filesystem>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "engine/position.h"
#include "rules/fixture.h"
#include "rules/game_state.h"
#include "rules/log.h"
#include "rules/win.h"

// The engine's board against the rules' own functions, move by move.

namespace {

std::vector<int> rules_pieces() {
    std::vector<int> pieces(SQUARE_COUNT);
    for (int square = 0; square < SQUARE_COUNT; ++square) {
        pieces[square] = board[square].piece;
    }
    return pieces;
}

std::vector<int> engine_pieces(const Position &position) {
    static const int CODES[] = {PIECE_NONE, PIECE_BROWN, PIECE_WHITE, PIECE_KING};
    std::vector<int> pieces(SQUARE_COUNT);
    for (int square = 0; square < SQUARE_COUNT; ++square) {
        pieces[square] = CODES[position.stone[square]];
    }
    return pieces;
}

std::vector<Move> rules_moves() {
    std::vector<Move> moves;
    for (int from = 0; from < SQUARE_COUNT; ++from) {
        if (belongs_to_mover(board[from].piece)) {
            for (int to : legal_targets(from)) {
                moves.push_back(make_move(from, to));
            }
        }
    }
    std::sort(moves.begin(), moves.end());
    return moves;
}

struct Tally {
    int positions = 0;
    int moves = 0;
    int captures = 0;
    int white_wins = 0;
    int brown_wins = 0;
};

// Every legal move of the board in `board`, made by both sides of the comparison; returns the
// engine's moves for the caller to pick from.
std::vector<Move> compare_all_moves(Tally &tally) {
    brown_taken = 0;
    white_taken = 0;
    const std::vector<int> before = rules_pieces();
    const int mover = brown_to_move;
    Position position;
    EXPECT_TRUE(set_position(position, board, mover));
    const Position untouched = position;

    Move generated[MOVES_MAX];
    std::vector<Move> moves(generated, generated + generate_moves(position, generated));
    std::sort(moves.begin(), moves.end());
    EXPECT_EQ(moves, rules_moves());
    ++tally.positions;
    // The quick test of one move agrees with the list, for every piece of the side to move and
    // every square on its lines.
    for (int from = 0; from < SQUARE_COUNT; ++from) {
        if (!belongs_to_mover(board[from].piece)) {
            continue;
        }
        for (int to = 0; to < SQUARE_COUNT; ++to) {
            if (square_row(to) != square_row(from) && square_column(to) != square_column(from)) {
                continue;
            }
            const Move move = make_move(from, to);
            if (is_legal_move(position, move) !=
                std::binary_search(moves.begin(), moves.end(), move)) {
                ADD_FAILURE() << "is_legal_move disagrees on " << from << "-" << to;
            }
        }
    }

    for (Move move : moves) {
        commit(move_from(move), move_to(move));
        const int taken = brown_taken + white_taken;
        Undo undo;
        make_move(position, move, undo);
        EXPECT_EQ(engine_pieces(position), rules_pieces())
            << move_from(move) << "-" << move_to(move);
        EXPECT_EQ(position.result, game_result);
        EXPECT_EQ(undo.captured_count, taken);
        EXPECT_EQ(position.side, brown_to_move);
        // The key kept move by move is the key of the board built afresh.
        Position fresh;
        set_position(fresh, engine_pieces(position).data(), position.side);
        EXPECT_EQ(position.key, fresh.key);
        if (position.result == RESULT_NONE) {
            EXPECT_EQ(count_captures(untouched, move), taken);
        }
        EXPECT_TRUE(taken == 0 || contains(capture_squares(untouched), move_to(move)))
            << move_from(move) << "-" << move_to(move);
        unmake_move(position, undo);
        EXPECT_EQ(engine_pieces(position), before);
        EXPECT_EQ(position.key, untouched.key);
        EXPECT_EQ(position.result, untouched.result);

        tally.moves += 1;
        tally.captures += taken;
        tally.white_wins += game_result == RESULT_WHITE_WINS;
        tally.brown_wins += game_result == RESULT_BROWN_WINS;
        for (int square = 0; square < SQUARE_COUNT; ++square) {
            board[square].piece = before[square];
        }
        brown_to_move = mover;
        brown_taken = 0;
        white_taken = 0;
        game_result = RESULT_NONE;
        if (testing::Test::HasFailure()) {
            break;
        }
    }
    return moves;
}

class Differential : public testing::Test {
  protected:
    void SetUp() override {
        init_position_tables();
        // A log that cannot be opened keeps the many validation calls cheap.
        std::filesystem::create_directory(LOG_FILE_NAME);
        brown_taken = 0;
        white_taken = 0;
        game_result = RESULT_NONE;
    }
    TempWorkDir work_dir_;
    std::mt19937 random_{20261217};
    Tally tally_;
};

// Crowded and sparse boards alike, the king anywhere but a corner, the other pieces off the
// squares that only the king may hold.
TEST_F(Differential, RandomPositionsAgreeOnMovesCapturesAndResults) {
    for (int round = 0; round < 1500 && !HasFailure(); ++round) {
        std::vector<int> squares(SQUARE_COUNT);
        for (int square = 0; square < SQUARE_COUNT; ++square) {
            squares[square] = square;
            board[square].piece = PIECE_NONE;
        }
        std::shuffle(squares.begin(), squares.end(), random_);
        const int browns = static_cast<int>(random_() % 25);
        const int whites = static_cast<int>(random_() % 13);
        auto next = squares.begin();
        while (is_corner_square(*next)) {
            ++next;
        }
        board[*next++].piece = PIECE_KING;
        for (int placed = 0; placed < browns + whites; ++next) {
            if (!is_corner_square(*next) && *next != THRONE) {
                board[*next].piece = placed < browns ? PIECE_BROWN : PIECE_WHITE;
                ++placed;
            }
        }
        // Half the boards crowd the king with brown, so that enclosures come up often.
        if (round % 2 == 0) {
            const int king = static_cast<int>(
                std::find_if(board, board + SQUARE_COUNT,
                             [](const Cell &cell) { return cell.piece == PIECE_KING; }) -
                board);
            for (int beside : {king - BOARD_SIDE, king + BOARD_SIDE, king - 1, king + 1}) {
                if (beside >= 0 && beside < SQUARE_COUNT && !is_corner_square(beside) &&
                    beside != THRONE && random_() % 3 != 0) {
                    board[beside].piece = PIECE_BROWN;
                }
            }
        }
        brown_to_move = static_cast<int>(random_() % 2);
        // A decided board has no moves to compare.
        if (check_win() == RESULT_NONE) {
            compare_all_moves(tally_);
        }
    }
    EXPECT_GT(tally_.captures, 1000);
    EXPECT_GT(tally_.white_wins, 50);
    EXPECT_GT(tally_.brown_wins, 50);
}

// Games from the start, every position on the way compared in full.
TEST_F(Differential, RandomGamesAgreeFromTheStart) {
    for (int game = 0; game < 30 && !HasFailure(); ++game) {
        setup_board();
        brown_to_move = 0;
        for (int ply = 0; ply < 200 && !HasFailure(); ++ply) {
            const std::vector<Move> moves = compare_all_moves(tally_);
            if (moves.empty()) {
                break;
            }
            const Move move = moves[random_() % moves.size()];
            commit(move_from(move), move_to(move));
            if (game_result != RESULT_NONE) {
                break;
            }
        }
    }
    EXPECT_GT(tally_.captures, 500);
    EXPECT_GT(tally_.white_wins + tally_.brown_wins, 10);
}

} // namespace
