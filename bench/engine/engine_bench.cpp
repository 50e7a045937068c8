#include <atomic>
#include <iterator>
#include <memory>
#include <string>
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

// Boards row by row from the top, b brown, w white, k the king, and the side to move. Taken
// from games between the engine and a weaker player, the crowded ones where brown's pieces
// stand round the king and brown can threaten move after move.
namespace {
struct BenchPosition {
    const char *name;
    const char *board;
    bool brown_to_move;
};
} // namespace

static const BenchPosition POSITIONS[] = {
    {"middle_game", // 24 brown, 12 white and the king off the throne
     "..b.bbb.....b...b.....b..............w.....bb...w.w...bb..ww.ww..bb...w.w...bb.w....b.wk....."
     "w....b..b...b..b....bbb..b..",
     false},
    {"middle_game_brown", // 24 brown against 6 white, brown to move
     "...b....b...b.......b.b..b...w..b.....b.....b....bbw.......bk.w..bb.w...ww..b....b......b...."
     ".....b.b.....b.b...b..b..b..",
     true},
    {"crowded", // the king on the throne, brown on three sides and a white piece on the fourth
     "..b..bb.b...b.........b...............b....b...b.b.w...b...bkwb.bb.....b....b......b...b....."
     "..........b.....b...b.bb....",
     false},
    {"crowded_open", // brown beside the king, white pieces scattered among brown's
     ".bb.....b...b...b...b.b....w....b....b..w......b...w..b...w.kbb.bbb..w...........wb.....b...."
     ".....b.b.......b...b.b...b..",
     false},
};

static Position bench_position(const BenchPosition &bench) {
    int pieces[SQUARE_COUNT];
    const std::string board = bench.board;
    for (int square = 0; square < SQUARE_COUNT; ++square) {
        const char piece = board[static_cast<size_t>(square)];
        pieces[square] = piece == 'b'   ? PIECE_BROWN
                         : piece == 'w' ? PIECE_WHITE
                         : piece == 'k' ? PIECE_KING
                                        : PIECE_NONE;
    }
    init_position_tables();
    Position position;
    set_position(position, pieces, bench.brown_to_move);
    return position;
}

// A fresh search of the position to the given depth: its time, and the nodes searched per
// second.
static void search_to_depth(benchmark::State &state, const Position &position, int depth) {
    const auto searcher = std::make_unique<Searcher>();
    init_searcher(*searcher, TABLE_BITS_PLAY);
    const std::atomic<bool> stop{false};
    const SearchLimits limits{depth, 0, 0, 0, 0};
    uint64_t nodes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        clear_searcher(*searcher);
        state.ResumeTiming();
        benchmark::DoNotOptimize(
            search_best_move(*searcher, position, {}, limits, stop, nullptr, nullptr));
        nodes += searcher->nodes;
    }
    state.counters["nodes"] =
        benchmark::Counter(static_cast<double>(nodes), benchmark::Counter::kAvgIterations);
    state.counters["nodes/s"] =
        benchmark::Counter(static_cast<double>(nodes), benchmark::Counter::kIsRate);
}

static void BM_SearchOpening(benchmark::State &state) {
    Position position;
    init_position_tables();
    set_start_position(position);
    search_to_depth(state, position, static_cast<int>(state.range(0)));
}
BENCHMARK(BM_SearchOpening)->DenseRange(4, 8)->Unit(benchmark::kMillisecond);

static void BM_SearchPosition(benchmark::State &state) {
    const BenchPosition &bench = POSITIONS[state.range(0)];
    state.SetLabel(bench.name);
    search_to_depth(state, bench_position(bench), static_cast<int>(state.range(1)));
}
BENCHMARK(BM_SearchPosition)
    ->ArgsProduct({benchmark::CreateDenseRange(0, std::size(POSITIONS) - 1, 1), {5, 6}})
    ->Unit(benchmark::kMillisecond);
