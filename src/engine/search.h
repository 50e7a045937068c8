#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <vector>

#include "evaluation.h"
#include "position.h"

// Scores are from the side to move's view; a win in n plies is SCORE_WIN - n.
constexpr int SCORE_WIN = 30000;
constexpr int SCORE_INFINITE = 32000;
// A game decided within this many plies of the root shows as a win or a loss.
constexpr int PLY_MAX = 96;

constexpr int LEVEL_EASY = 0;
constexpr int LEVEL_NORMAL = 1;
constexpr int LEVEL_HARD = 2;

// Zero means no limit of that kind; the search stops at the first limit reached.
struct SearchLimits {
    int depth;
    int movetime_ms;
    uint64_t nodes;
    int noise;    // the most added at random to each root move's score: easy play
    int contempt; // what going round in circles costs the side that could have kept out of it
    // Easy, looking one move ahead, sees a corner open to the king but not his run to an edge
    // that brown can no longer shut: that loses only once he stands there.
    bool blind_to_runs = false;
};

SearchLimits level_limits(int level);

struct SearchReport {
    int depth;
    int score;
    uint64_t nodes;
    int time_ms;
    std::vector<Move> pv;
};

using ReportFunction = void (*)(const SearchReport &report, void *context);

// The table size the game and stenvarda-engine search with: 64 MiB. Hard's search of a move
// visits some five million positions; a smaller table loses the deep ones before they come
// again.
constexpr int TABLE_BITS_PLAY = 22;

struct TableEntry {
    uint64_t key;
    Move move;
    int16_t score;
    int8_t depth;
    uint8_t bound;
    uint16_t generation; // the search that stored it: see Searcher::generation
};

// Everything one search thread owns. Keep one per thread; it may be reused move after move.
// A search reads nothing else but its own copy of the Position, the read-only tables and the
// stop flag, so the game may draw while a worker thread searches.
struct Searcher {
    std::vector<TableEntry> table;
    Move killers[PLY_MAX][2];
    int history[SQUARE_COUNT][SQUARE_COUNT];
    // The answer that last refuted a move, by that move's squares.
    Move counter_moves[SQUARE_COUNT][SQUARE_COUNT];
    // Keys of the positions since the last capture, the game's before the root's, for repetitions;
    // the position at ply p of the search is path[root_index + p].
    std::vector<uint64_t> path;
    int root_index;
    // By ply: the move that led there (MOVE_NONE for a pass), whether the side to move there
    // had to answer a threat, the place in `path` of the latest position after a capture by
    // each side, and of the latest after a capture or a pass, before which no position can come
    // again.
    Move played[PLY_MAX];
    bool answering[PLY_MAX];
    int capture_index[PLY_MAX][2];
    int repeat_floor[PLY_MAX];
    uint64_t nodes;
    SearchLimits limits;
    int side; // the side searched for, whose judgement the evaluation takes
    std::chrono::steady_clock::time_point start;
    const std::atomic<bool> *stop;
    bool stopped;
    Move pv[PLY_MAX][PLY_MAX];
    int pv_length[PLY_MAX];
    uint64_t seed;
    // Counts the searches. An entry from an earlier one gives its move but not its score: that
    // was found against another history, whose repetitions the score took in.
    uint16_t generation;
    EvalWeights weights; // the game's unless a match tool measures others
};

// A table of 2^table_bits entries of 16 bytes.
void init_searcher(Searcher &searcher, int table_bits);

// Forgets the table, killers, counter-moves and history, as for a new game.
void clear_searcher(Searcher &searcher);

// The best move for the side to move, or MOVE_NONE when it has none or the game is decided.
// `earlier` holds the keys of the game's positions since the last capture, oldest first and
// the one after the capture first, so that going round counts as getting nowhere and the plies
// without a capture count against the side ahead. `report` may be null; it is called after
// each finished depth.
Move search_best_move(Searcher &searcher, const Position &position,
                      const std::vector<uint64_t> &earlier, const SearchLimits &limits,
                      const std::atomic<bool> &stop, ReportFunction report, void *context);
