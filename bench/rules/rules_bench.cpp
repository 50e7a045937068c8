#include <benchmark/benchmark.h>

#include "rules/board.h"
#include "rules/captures.h"
#include "rules/game_state.h"
#include "rules/move_validation.h"
#include "rules/win.h"
#include "scratch_dir.h"

namespace {

struct Move {
    int from;
    int to;
};

// Starting-position moves that write nothing to the log: left, up, down, reserved, cancelled.
const Move QUIET_MOVES[] = {{3, 1}, {104, 93}, {16, 27}, {16, 49}, {3, 0}, {60, 60}, {33, 32}};

// Moves that log, so each call opens and closes loki.txt.
const Move LOGGING_MOVES[] = {{7, 9}, {3, 4}, {60, 38}, {87, 88}};

template <size_t N> void run_moves(benchmark::State &state, const Move (&moves)[N]) {
    setup_board();
    size_t next = 0;
    for (auto _ : state) {
        from_square = moves[next].from;
        to_square = moves[next].to;
        benchmark::DoNotOptimize(validate_move());
        next = next + 1 == N ? 0 : next + 1;
    }
}

void BM_ValidateMoveQuiet(benchmark::State &state) {
    run_moves(state, QUIET_MOVES);
}
BENCHMARK(BM_ValidateMoveQuiet);

void BM_ValidateMoveLogging(benchmark::State &state) {
    static ScratchDir scratch;
    run_moves(state, LOGGING_MOVES);
}
BENCHMARK(BM_ValidateMoveLogging);

// A white piece arriving on 37 from 48 in a mid-game position, with nothing to take.
void BM_ResolveCapturesNone(benchmark::State &state) {
    setup_board();
    board[48].piece = PIECE_NONE;
    board[37].piece = PIECE_WHITE;
    to_square = 37;
    brown_to_move = 0;
    for (auto _ : state) {
        resolve_captures();
        benchmark::DoNotOptimize(board);
    }
}
BENCHMARK(BM_ResolveCapturesNone);

// Brown arriving on 27 takes the white piece on 38 against the brown piece on 49; the board
// is restored inside the loop, one store that costs next to nothing beside the particle burst.
void BM_ResolveCapturesOne(benchmark::State &state) {
    setup_board();
    board[49].piece = PIECE_BROWN;
    board[16].piece = PIECE_NONE;
    board[27].piece = PIECE_BROWN;
    to_square = 27;
    brown_to_move = 1;
    for (auto _ : state) {
        board[38].piece = PIECE_WHITE;
        resolve_captures();
        benchmark::DoNotOptimize(board);
    }
}
BENCHMARK(BM_ResolveCapturesOne);

// An edge arrival: the corner rule table is searched as well as the line checks.
void BM_ResolveCapturesEdgeNone(benchmark::State &state) {
    setup_board();
    board[7].piece = PIECE_NONE;
    board[9].piece = PIECE_BROWN;
    to_square = 9;
    brown_to_move = 1;
    for (auto _ : state) {
        resolve_captures();
        benchmark::DoNotOptimize(board);
    }
}
BENCHMARK(BM_ResolveCapturesEdgeNone);

void BM_CheckWinStart(benchmark::State &state) {
    setup_board();
    for (auto _ : state) {
        benchmark::DoNotOptimize(check_win());
    }
}
BENCHMARK(BM_CheckWinStart);

// The king beside the throne, judged by the three-sided rule.
void BM_CheckWinBesideThrone(benchmark::State &state) {
    setup_board();
    board[60].piece = PIECE_NONE;
    board[49].piece = PIECE_KING;
    board[38].piece = PIECE_BROWN;
    board[48].piece = PIECE_BROWN;
    board[50].piece = PIECE_BROWN;
    for (auto _ : state) {
        benchmark::DoNotOptimize(check_win());
    }
}
BENCHMARK(BM_CheckWinBesideThrone);

} // namespace
