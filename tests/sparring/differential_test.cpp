#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "rules/captures.h"
#include "rules/fixture.h"
#include "rules/game_state.h"
#include "rules/log.h"
#include "rules/win.h"
#include "sparring/sparring.h"

// The simple player's rules against the game's, move by move: it measures the engine only as
// well as it keeps to the same game.

namespace {

using Moves = std::vector<std::pair<int, int>>; // from and to squares

char spar_piece(int piece) {
    return piece == PIECE_BROWN   ? SPAR_BROWN
           : piece == PIECE_WHITE ? SPAR_WHITE
           : piece == PIECE_KING  ? SPAR_KING
                                  : SPAR_EMPTY;
}

SparBoard spar_copy_of_game() {
    SparBoard spar;
    for (int square = 0; square < SQUARE_COUNT; ++square) {
        spar.piece[square_row(square)][square_column(square)] = spar_piece(board[square].piece);
    }
    spar.mover = brown_to_move ? SPAR_BROWN : SPAR_WHITE;
    spar.winner = SPAR_EMPTY;
    return spar;
}

// Row by row from the top, as the engine protocol writes a board.
std::string pieces_of(const SparBoard &spar) {
    return std::string(&spar.piece[0][0], &spar.piece[0][0] + SQUARE_COUNT);
}

std::string pieces_of_game() {
    std::string pieces(SQUARE_COUNT, SPAR_EMPTY);
    for (int square = 0; square < SQUARE_COUNT; ++square) {
        pieces[square] = spar_piece(board[square].piece);
    }
    return pieces;
}

Moves game_moves() {
    Moves moves;
    for (int from = 0; from < SQUARE_COUNT; ++from) {
        if (belongs_to_mover(board[from].piece)) {
            for (int to : legal_targets(from)) {
                moves.emplace_back(from, to);
            }
        }
    }
    return moves;
}

Moves spar_moves_of(const SparBoard &spar) {
    SparMove found[SPAR_MOVES_MAX];
    const int count = spar_moves(spar, found);
    Moves moves;
    for (int i = 0; i < count; ++i) {
        moves.emplace_back(found[i].from_row * BOARD_SIDE + found[i].from_column,
                           found[i].to_row * BOARD_SIDE + found[i].to_column);
    }
    std::sort(moves.begin(), moves.end());
    return moves;
}

bool beside_a_corner(int square) {
    for (int corner : CORNER_SQUARES) {
        if (std::abs(square_row(square) - square_row(corner)) +
                std::abs(square_column(square) - square_column(corner)) ==
            1) {
            return true;
        }
    }
    return false;
}

struct Tally {
    int positions = 0;
    int moves = 0;
    int captures = 0;
    int beside_corners = 0; // pieces taken on a corner's neighbour: the corner rule
    int on_side_edges = 0;  // moves onto the left or right edge that took something
    int white_wins = 0;
    int brown_wins = 0;
    int throne_wins = 0; // brown's, on or beside the throne, where the throne changes the rule
};

// Every legal move of the game's board, played by the game and by the simple player. Returns
// the moves for the caller to pick the next from.
Moves compare_position(Tally &tally) {
    const std::vector<int> before(board_pieces().begin(), board_pieces().end());
    const int mover = brown_to_move;
    const SparBoard spar = spar_copy_of_game();
    const Moves moves = game_moves();
    EXPECT_EQ(spar_moves_of(spar), moves);
    ++tally.positions;
    for (const auto &[from, to] : moves) {
        commit(from, to);
        SparBoard played = spar;
        const int taken = spar_play(
            played, {square_row(from), square_column(from), square_row(to), square_column(to)});
        EXPECT_EQ(pieces_of(played), pieces_of_game()) << from << "-" << to;
        EXPECT_EQ(taken, captured_count) << from << "-" << to;
        EXPECT_EQ(played.winner, game_result == RESULT_WHITE_WINS   ? SPAR_WHITE
                                 : game_result == RESULT_BROWN_WINS ? SPAR_BROWN
                                                                    : SPAR_EMPTY)
            << from << "-" << to;
        EXPECT_EQ(played.mover == SPAR_BROWN, brown_to_move == 1);

        ++tally.moves;
        tally.captures += captured_count;
        for (int i = 0; i < captured_count; ++i) {
            tally.beside_corners += beside_a_corner(captured_squares[i]);
        }
        tally.on_side_edges +=
            captured_count > 0 && (square_column(to) == 0 || square_column(to) == 10);
        tally.white_wins += game_result == RESULT_WHITE_WINS;
        tally.brown_wins += game_result == RESULT_BROWN_WINS;
        if (game_result == RESULT_BROWN_WINS) {
            const int king = static_cast<int>(pieces_of_game().find(SPAR_KING));
            tally.throne_wins += std::abs(square_row(king) - square_row(THRONE)) +
                                     std::abs(square_column(king) - square_column(THRONE)) <=
                                 1;
        }

        for (int square = 0; square < SQUARE_COUNT; ++square) {
            board[square].piece = before[square];
        }
        brown_to_move = mover;
        game_result = RESULT_NONE;
        if (testing::Test::HasFailure()) {
            break;
        }
    }
    return moves;
}

// A board of a few pieces anywhere they may stand, so that the corners and the king's
// enclosures come up far more often than from the start.
void scatter_pieces(std::mt19937 &random) {
    std::vector<int> squares;
    for (int square = 0; square < SQUARE_COUNT; ++square) {
        board[square].piece = PIECE_NONE;
        if (!is_corner_square(square) && square != THRONE) {
            squares.push_back(square);
        }
    }
    std::shuffle(squares.begin(), squares.end(), random);
    const int browns = 4 + static_cast<int>(random() % 16);
    const int whites = 2 + static_cast<int>(random() % 8);
    auto next = squares.begin();
    // A quarter of the kings on the throne, where all four sides are needed.
    const int king = random() % 4 == 0 ? THRONE : *next++;
    board[king].piece = PIECE_KING;
    for (int placed = 0; placed < browns + whites; ++placed) {
        board[*next++].piece = placed < browns ? PIECE_BROWN : PIECE_WHITE;
    }
    // Brown crowds the king, so that enclosures come up often.
    const int steps[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
    for (const auto &step : steps) {
        const int row = square_row(king) + step[0];
        const int column = square_column(king) + step[1];
        const int beside = row * BOARD_SIDE + column;
        if (row >= 0 && row < BOARD_SIDE && column >= 0 && column < BOARD_SIDE &&
            !is_corner_square(beside) && beside != THRONE && random() % 3 != 0) {
            board[beside].piece = PIECE_BROWN;
        }
    }
    brown_to_move = static_cast<int>(random() % 2);
}

// Random games, half from the start and half from scattered boards, every position on the way
// compared in full.
TEST(SparringRules, AgreeWithTheGameOnMovesCapturesAndResults) {
    TempWorkDir work_dir;
    // A log that cannot be opened keeps the many validation calls cheap.
    std::filesystem::create_directory(LOG_FILE_NAME);
    std::mt19937 random(20261217);
    Tally tally;
    for (int game = 0; game < 80 && !testing::Test::HasFailure(); ++game) {
        if (game % 2 == 0) {
            setup_board();
            brown_to_move = 0;
        } else {
            scatter_pieces(random);
            if (check_win() != RESULT_NONE) {
                continue;
            }
        }
        game_result = RESULT_NONE;
        for (int ply = 0; ply < 150 && !testing::Test::HasFailure(); ++ply) {
            const Moves moves = compare_position(tally);
            if (moves.empty()) {
                break;
            }
            const auto &[from, to] = moves[random() % moves.size()];
            commit(from, to);
            if (game_result != RESULT_NONE) {
                break;
            }
        }
    }
    // The comparison reached every rule that differs from a plain four-way capture.
    EXPECT_GT(tally.positions, 5000);
    EXPECT_GT(tally.beside_corners, 100);
    EXPECT_GT(tally.on_side_edges, 100);
    EXPECT_GT(tally.white_wins, 100);
    EXPECT_GT(tally.brown_wins, 20);
    EXPECT_GT(tally.throne_wins, 10);
    std::printf("%d positions, %d moves, %d captures (%d beside a corner, %d moves onto a side "
                "edge taking), %d white wins, %d brown wins (%d at the throne)\n",
                tally.positions, tally.moves, tally.captures, tally.beside_corners,
                tally.on_side_edges, tally.white_wins, tally.brown_wins, tally.throne_wins);
}

} // namespace
