#include <atomic>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/position.h"
#include "engine/search.h"

// Move generation with make and unmake over the whole tree to a small depth.
static uint64_t walk(Position &position, int depth) {
    Move moves[MOVES_MAX];
    const int count = generate_moves(position, moves);
    if (depth == 1) {
        return static_cast<uint64_t>(count);
    }
    uint64_t leaves = 0;
    for (int i = 0; i < count; ++i) {
        Undo undo;
        make_move(position, moves[i], undo);
        leaves += walk(position, depth - 1);
        unmake_move(position, undo);
    }
    return leaves;
}

static void BM_MakeUnmake(benchmark::State &state) {
    init_position_tables();
    Position position;
    set_start_position(position);
    uint64_t leaves = 0;
    for (auto _ : state) {
        leaves += walk(position, 3);
    }
    state.counters["leaves/s"] =
        benchmark::Counter(static_cast<double>(leaves), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_MakeUnmake)->Unit(benchmark::kMillisecond);

// A fresh search of the opening to the given depth: its time, and the nodes searched per second.
static void BM_SearchOpening(benchmark::State &state) {
    const auto searcher = std::make_unique<Searcher>();
    init_searcher(*searcher, TABLE_BITS_PLAY);
    Position position;
    set_start_position(position);
    const std::atomic<bool> stop{false};
    const SearchLimits limits{static_cast<int>(state.range(0)), 0, 0, 0, 0};
    uint64_t nodes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        clear_searcher(*searcher);
        state.ResumeTiming();
        benchmark::DoNotOptimize(
            search_best_move(*searcher, position, {}, limits, stop, nullptr, nullptr));
        nodes += searcher->nodes;
    }
    state.counters["nodes/s"] =
        benchmark::Counter(static_cast<double>(nodes), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SearchOpening)->DenseRange(4, 7)->Unit(benchmark::kMillisecond);
