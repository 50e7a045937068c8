#include "search.h"

#include <algorithm>
#include <cstring>

constexpr uint8_t BOUND_EXACT = 0;
constexpr uint8_t BOUND_LOWER = 1;
constexpr uint8_t BOUND_UPPER = 2;

// Clock and stop flag are read once per this many nodes.
constexpr uint64_t CHECK_INTERVAL = 1024;

// Order of moves: the table's move, then captures, king moves, killers and the history.
constexpr int ORDER_TABLE = 1 << 30;
constexpr int ORDER_CAPTURE = 1 << 28;
constexpr int ORDER_KING = 1 << 27;
constexpr int ORDER_KILLER = 1 << 26;

// Hard plays on rather than go round in circles, unless every other way is worse by more.
constexpr int CONTEMPT_HARD = 40;

SearchLimits level_limits(int level) {
    switch (level) {
    case LEVEL_EASY:
        return {1, 0, 0, 200, 0};
    case LEVEL_HARD:
        return {0, 3000, 0, 0, CONTEMPT_HARD};
    default:
        return {0, 500, 0, 0, 0};
    }
}

void init_searcher(Searcher &searcher, int table_bits) {
    init_position_tables();
    searcher.table.assign(size_t{1} << table_bits, TableEntry{});
    searcher.seed = 0x9e3779b97f4a7c15ull;
    searcher.weights = EvalWeights{};
    clear_searcher(searcher);
}

void clear_searcher(Searcher &searcher) {
    std::fill(searcher.table.begin(), searcher.table.end(), TableEntry{});
    std::memset(searcher.killers, 0, sizeof searcher.killers);
    std::memset(searcher.history, 0, sizeof searcher.history);
}

static int elapsed_ms(const Searcher &searcher) {
    return static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                std::chrono::steady_clock::now() - searcher.start)
                                .count());
}

static bool out_of_time(Searcher &searcher) {
    if (searcher.stopped) {
        return true;
    }
    const SearchLimits &limits = searcher.limits;
    if (searcher.stop->load(std::memory_order_relaxed) ||
        (limits.nodes != 0 && searcher.nodes >= limits.nodes) ||
        (limits.movetime_ms != 0 && elapsed_ms(searcher) >= limits.movetime_ms)) {
        searcher.stopped = true;
    }
    return searcher.stopped;
}

static TableEntry &table_slot(Searcher &searcher, uint64_t key) {
    return searcher.table[key & (searcher.table.size() - 1)];
}

// Mate scores are stored from the node, not the root, so they stay true wherever found again.
static int score_to_table(int score, int ply) {
    return score > SCORE_WIN - PLY_MAX   ? score + ply
           : score < PLY_MAX - SCORE_WIN ? score - ply
                                         : score;
}

static int score_from_table(int score, int ply) {
    return score > SCORE_WIN - PLY_MAX   ? score - ply
           : score < PLY_MAX - SCORE_WIN ? score + ply
                                         : score;
}

static bool repeats(const Searcher &searcher) {
    const std::vector<uint64_t> &path = searcher.path;
    const uint64_t key = path.back();
    for (size_t i = path.size() - 1; i >= 2;) {
        i -= 2;
        if (path[i] == key) {
            return true;
        }
    }
    return false;
}

// Brown to move takes the king at once when one enclosing square is missing and a brown piece
// reaches it.
static bool brown_encloses_next(const Position &position) {
    const int king = position.king;
    int missing = -1;
    for (int i = 0; i < enclosure_count[king]; ++i) {
        const int square = enclosure_square[king][i];
        if (position.stone[square] == STONE_BROWN) {
            continue;
        }
        if (missing >= 0 || position.stone[square] != STONE_NONE) {
            return false;
        }
        missing = square;
    }
    // On the edge nothing encloses the king; with no square missing the game is already decided.
    if (missing < 0) {
        return false;
    }
    for (int direction = 0; direction < RAY_DIRECTIONS; ++direction) {
        const uint8_t *ray = ray_square[missing][direction];
        const int length = ray_length[missing][direction];
        for (int i = 0; i < length; ++i) {
            const uint8_t stone = position.stone[ray[i]];
            if (stone != STONE_NONE) {
                if (stone == STONE_BROWN) {
                    return true;
                }
                break;
            }
        }
    }
    return false;
}

// Wins that no move can stop: a known score, or 0 when there is none.
static int forced_result(const Position &position, int ply) {
    if (position.side == SIDE_WHITE) {
        return king_open_corners(position) > 0 ? SCORE_WIN - ply - 1 : 0;
    }
    if (brown_encloses_next(position)) {
        return SCORE_WIN - ply - 1;
    }
    // One brown move closes one line; the king on the edge cannot be taken meanwhile.
    return king_open_corners(position) >= 2 ? -(SCORE_WIN - ply - 2) : 0;
}

// The move just made leaves the side to move one move from losing: a corner open to the king,
// or the king one brown piece short of enclosed.
static bool threatens(const Position &position) {
    if (position.side == SIDE_BROWN) {
        return king_open_corners(position) > 0;
    }
    const int king = position.king;
    int brown = 0;
    for (int i = 0; i < enclosure_count[king]; ++i) {
        brown += position.stone[enclosure_square[king][i]] == STONE_BROWN;
    }
    return enclosure_count[king] > 0 && brown + 1 == enclosure_count[king];
}

static void order_moves(const Searcher &searcher, const Position &position, Move *moves, int count,
                        Move table_move, int ply) {
    int keys[MOVES_MAX];
    for (int i = 0; i < count; ++i) {
        const Move move = moves[i];
        int key = searcher.history[move_from(move)][move_to(move)];
        if (move == table_move) {
            key = ORDER_TABLE;
        } else if (const int taken = count_captures(position, move)) {
            key += ORDER_CAPTURE + taken * (ORDER_CAPTURE / 8);
        } else if (move_from(move) == position.king) {
            key += ORDER_KING;
        } else if (move == searcher.killers[ply][0] || move == searcher.killers[ply][1]) {
            key += ORDER_KILLER;
        }
        keys[i] = key;
    }
    // Insertion sort: the lists are short and mostly cut early.
    for (int i = 1; i < count; ++i) {
        const Move move = moves[i];
        const int key = keys[i];
        int j = i;
        for (; j > 0 && keys[j - 1] < key; --j) {
            moves[j] = moves[j - 1];
            keys[j] = keys[j - 1];
        }
        moves[j] = move;
        keys[j] = key;
    }
}

static int search(Searcher &searcher, Position &position, int depth, int alpha, int beta, int ply) {
    searcher.pv_length[ply] = 0;
    if (position.result != RESULT_NONE) {
        const int winner = position.result == RESULT_WHITE_WINS ? SIDE_WHITE : SIDE_BROWN;
        return winner == position.side ? SCORE_WIN - ply : -(SCORE_WIN - ply);
    }
    if (ply > 0 && repeats(searcher)) {
        const int contempt = searcher.limits.contempt;
        return position.side == searcher.side ? -contempt : contempt;
    }
    ++searcher.nodes;
    if (searcher.nodes % CHECK_INTERVAL == 0 && out_of_time(searcher)) {
        return 0;
    }
    // At the root the move itself is wanted, not just the verdict.
    if (const int forced = ply > 0 ? forced_result(position, ply) : 0) {
        return forced;
    }
    if (depth <= 0 || ply >= PLY_MAX - 1) {
        return evaluate(position, searcher.side, searcher.weights);
    }

    const bool pv_node = beta - alpha > 1;
    TableEntry &slot = table_slot(searcher, position.key);
    Move table_move = MOVE_NONE;
    if (slot.key == position.key) {
        table_move = slot.move;
        const int score = score_from_table(slot.score, ply);
        if (!pv_node && slot.depth >= depth &&
            (slot.bound == BOUND_EXACT || (slot.bound == BOUND_LOWER && score >= beta) ||
             (slot.bound == BOUND_UPPER && score <= alpha))) {
            return score;
        }
    }

    Move moves[MOVES_MAX];
    const int count = generate_moves(position, moves);
    if (count == 0) {
        return 0; // stuck: the rules declare nothing
    }
    order_moves(searcher, position, moves, count, table_move, ply);

    const int alpha_start = alpha;
    int best = -SCORE_INFINITE;
    Move best_move = moves[0];
    for (int i = 0; i < count; ++i) {
        const Move move = moves[i];
        Undo undo;
        make_move(position, move, undo);
        searcher.path.push_back(position.key);
        const bool quiet =
            undo.captured_count == 0 && move_from(move) != position.king && move != table_move;
        // A threat the other side must answer at once costs no depth: the answers are few.
        const int next_depth = depth - 1 + (ply < PLY_MAX / 2 && threatens(position));
        int score;
        if (i == 0) {
            score = -search(searcher, position, next_depth, -beta, -alpha, ply + 1);
        } else {
            // Late quiet moves are searched shallower first; a surprise earns the full depth.
            int reduction = 0;
            if (quiet && depth >= 3 && i >= 4 && next_depth < depth) {
                reduction = i >= 12 ? 2 : 1;
            }
            score =
                -search(searcher, position, next_depth - reduction, -alpha - 1, -alpha, ply + 1);
            if (score > alpha && reduction > 0) {
                score = -search(searcher, position, next_depth, -alpha - 1, -alpha, ply + 1);
            }
            if (score > alpha && score < beta) {
                score = -search(searcher, position, next_depth, -beta, -alpha, ply + 1);
            }
        }
        searcher.path.pop_back();
        unmake_move(position, undo);
        if (searcher.stopped) {
            return 0;
        }
        if (score > best) {
            best = score;
            best_move = move;
            if (score > alpha) {
                alpha = score;
                searcher.pv[ply][0] = move;
                std::memcpy(&searcher.pv[ply][1], searcher.pv[ply + 1],
                            sizeof(Move) * searcher.pv_length[ply + 1]);
                searcher.pv_length[ply] = searcher.pv_length[ply + 1] + 1;
                if (score >= beta) {
                    if (quiet) {
                        if (searcher.killers[ply][0] != move) {
                            searcher.killers[ply][1] = searcher.killers[ply][0];
                            searcher.killers[ply][0] = move;
                        }
                        int &history = searcher.history[move_from(move)][move_to(move)];
                        history = std::min(history + depth * depth, ORDER_KILLER - 1);
                    }
                    break;
                }
            }
        }
    }
    slot.key = position.key;
    slot.move = best_move;
    slot.score = static_cast<int16_t>(score_to_table(best, ply));
    slot.depth = static_cast<int8_t>(depth);
    slot.bound = best >= beta ? BOUND_LOWER : best > alpha_start ? BOUND_EXACT : BOUND_UPPER;
    return best;
}

static uint64_t next_random(Searcher &searcher) {
    searcher.seed ^= searcher.seed << 13;
    searcher.seed ^= searcher.seed >> 7;
    searcher.seed ^= searcher.seed << 17;
    return searcher.seed;
}

// Easy play: every root move gets a true score from a full window, then some noise.
static Move noisy_choice(Searcher &searcher, Position &position, int depth) {
    Move moves[MOVES_MAX];
    const int count = generate_moves(position, moves);
    Move best_move = moves[0];
    int best = -SCORE_INFINITE;
    for (int i = 0; i < count; ++i) {
        Undo undo;
        make_move(position, moves[i], undo);
        searcher.path.push_back(position.key);
        int score = -search(searcher, position, depth - 1, -SCORE_INFINITE, SCORE_INFINITE, 1);
        searcher.path.pop_back();
        unmake_move(position, undo);
        // Wins and losses stay what they are: easy still takes a win and sees a loss coming.
        if (score < SCORE_WIN - PLY_MAX && score > PLY_MAX - SCORE_WIN) {
            score += static_cast<int>(next_random(searcher) % (searcher.limits.noise + 1));
        }
        if (score > best) {
            best = score;
            best_move = moves[i];
        }
    }
    return best_move;
}

Move search_best_move(Searcher &searcher, const Position &root,
                      const std::vector<uint64_t> &earlier, const SearchLimits &limits,
                      const std::atomic<bool> &stop, ReportFunction report, void *context) {
    Position position = root;
    Move moves[MOVES_MAX];
    if (generate_moves(position, moves) == 0) {
        return MOVE_NONE;
    }
    searcher.limits = limits;
    searcher.side = root.side;
    searcher.stop = &stop;
    searcher.stopped = false;
    searcher.nodes = 0;
    searcher.start = std::chrono::steady_clock::now();
    searcher.path = earlier;
    searcher.path.push_back(position.key);
    for (auto &history : searcher.history) {
        for (int &value : history) {
            value /= 8;
        }
    }
    searcher.seed ^= position.key;
    if (limits.noise > 0) {
        return noisy_choice(searcher, position, std::max(limits.depth, 1));
    }

    Move best_move = MOVE_NONE;
    const int depth_max = limits.depth > 0 ? std::min(limits.depth, PLY_MAX - 1) : PLY_MAX - 1;
    for (int depth = 1; depth <= depth_max; ++depth) {
        const int score = search(searcher, position, depth, -SCORE_INFINITE, SCORE_INFINITE, 0);
        // A root move finished in a stopped depth beat the earlier best, which was searched
        // first. A stop within the first depth may leave no move at all: any legal one will do.
        if (searcher.stopped) {
            if (searcher.pv_length[0] > 0) {
                best_move = searcher.pv[0][0];
            } else if (best_move == MOVE_NONE) {
                best_move = moves[0];
            }
            break;
        }
        best_move = searcher.pv_length[0] > 0 ? searcher.pv[0][0] : moves[0];
        if (report != nullptr) {
            SearchReport line{
                depth, score, searcher.nodes, elapsed_ms(searcher),
                std::vector<Move>(searcher.pv[0], searcher.pv[0] + searcher.pv_length[0])};
            report(line, context);
        }
        if (score > SCORE_WIN - PLY_MAX || score < PLY_MAX - SCORE_WIN) {
            break;
        }
        // Half the time gone: the next depth would not finish.
        if (limits.movetime_ms != 0 && elapsed_ms(searcher) * 2 > limits.movetime_ms) {
            break;
        }
    }
    return best_move;
}
