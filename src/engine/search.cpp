#include "search.h"

#include "move_order.h"

#include <algorithm>
#include <cmath>
#include <cstring>

constexpr uint8_t BOUND_EXACT = 0;
constexpr uint8_t BOUND_LOWER = 1;
constexpr uint8_t BOUND_UPPER = 2;

// Clock and stop flag are read once per this many nodes.
constexpr uint64_t CHECK_INTERVAL = 1024;

// Normal and hard play on rather than go round in circles, unless every other way is worse by
// more: going round costs the side that could have kept out of it about a tempo.
constexpr int CONTEMPT = 40;

// The static score fades to half over this many plies without a capture, so that the side
// ahead gains by getting on with it rather than by keeping what it has.
constexpr int STALL_PLIES = 100;

// Threats deepen a line by at most this many plies, so that a crowded board, where one side
// can threaten move after move, searches as deep as any other.
constexpr int EXTENSIONS_MAX = 4;

// Passing the turn and still holding beta, searched this much shallower, cuts the node. Not
// with so few pieces that having to move may itself lose: a lone king on the edge.
constexpr int PASS_REDUCTION = 3;
constexpr int PASS_DEPTH_MIN = 3;
constexpr int PASS_PIECES_MIN = 4;

// Near the horizon, three plies or fewer from it, with a hundred moves or more to a position,
// only the first quiet ones by the history's order are searched, six and four times the square
// of the plies left, once one of the moves tried does not lose. A side far ahead there is not
// taken at its static score, which does not see the other side's quiet moves that break out.
constexpr int LATE_QUIET_DEPTH_MAX = 3;
constexpr int LATE_QUIET_MOVES = 6;
constexpr int LATE_QUIET_MOVES_BY_DEPTH = 4;

// Late quiet moves are searched shallower first, the more so the later and deeper.
constexpr int REDUCTION_DEPTHS = 32;
constexpr int REDUCTION_MOVES = 64;
constexpr int REDUCTION_FIRST_MOVE = 2;

namespace {
struct Reductions {
    int8_t plies[REDUCTION_DEPTHS][REDUCTION_MOVES];
};
} // namespace

static Reductions make_reductions() {
    Reductions reductions{};
    for (int depth = 1; depth < REDUCTION_DEPTHS; ++depth) {
        for (int move = 1; move < REDUCTION_MOVES; ++move) {
            reductions.plies[depth][move] =
                static_cast<int8_t>(0.5 + std::log(depth) * std::log(move) / 1.6);
        }
    }
    return reductions;
}

static const Reductions REDUCTIONS = make_reductions();

// Easy adds up to six white pieces' worth of noise to each move it could play: a beginner who
// looks one move ahead beats it as often as not, from either side. Wins and losses stay exact.
constexpr int NOISE_EASY = 600;

SearchLimits level_limits(int level) {
    switch (level) {
    case LEVEL_EASY:
        return {1, 0, 0, NOISE_EASY, 0, true};
    case LEVEL_HARD:
        return {0, 3000, 0, 0, CONTEMPT};
    default:
        return {0, 500, 0, 0, CONTEMPT};
    }
}

void init_searcher(Searcher &searcher, int table_bits) {
    init_position_tables();
    searcher.table.assign(size_t{1} << table_bits, TableEntry{});
    searcher.seed = 0x9e3779b97f4a7c15ull;
    searcher.generation = 0;
    searcher.weights = EvalWeights{};
    clear_searcher(searcher);
}

void clear_searcher(Searcher &searcher) {
    std::fill(searcher.table.begin(), searcher.table.end(), TableEntry{});
    std::memset(searcher.killers, 0, sizeof searcher.killers);
    std::memset(searcher.history, 0, sizeof searcher.history);
    std::memset(searcher.counter_moves, 0, sizeof searcher.counter_moves);
}

static int elapsed_ms(const Searcher &searcher) {
    return static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                std::chrono::steady_clock::now() - searcher.start)
                                .count());
}

// A node budget is kept to the node; the clock and the stop flag are read now and then.
static bool out_of_time(Searcher &searcher) {
    const SearchLimits &limits = searcher.limits;
    if (!searcher.stopped &&
        ((limits.nodes != 0 && searcher.nodes >= limits.nodes) ||
         (searcher.nodes % CHECK_INTERVAL == 0 &&
          (searcher.stop->load(std::memory_order_relaxed) ||
           (limits.movetime_ms != 0 && elapsed_ms(searcher) >= limits.movetime_ms))))) {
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

// A position seen on the search's own line since the root could be brought back again and
// again; one from the game before the root counts once it has been seen twice.
static bool repeated(const Searcher &searcher, int ply) {
    const std::vector<uint64_t> &path = searcher.path;
    const int here = searcher.root_index + ply;
    const uint64_t key = path[static_cast<size_t>(here)];
    int seen_before_root = 0;
    // Each side's move must be undone by another of its own: a circle takes four plies at least.
    for (int i = here - 4; i >= searcher.repeat_floor[ply]; i -= 2) {
        if (path[static_cast<size_t>(i)] == key &&
            (i >= searcher.root_index || ++seen_before_root == 2)) {
            return true;
        }
    }
    return false;
}

// Records the position a move or a pass has just led to, at ply `ply`.
static void enter(Searcher &searcher, const Position &position, int ply, Move move, bool captured) {
    const int here = searcher.root_index + ply;
    searcher.path.push_back(position.key);
    searcher.played[ply] = move;
    std::memcpy(searcher.capture_index[ply], searcher.capture_index[ply - 1],
                sizeof searcher.capture_index[ply]);
    if (captured) {
        // The side that moved there is the one not to move now.
        searcher.capture_index[ply][position.side ^ 1] = here;
    }
    searcher.repeat_floor[ply] =
        captured || move == MOVE_NONE ? here : searcher.repeat_floor[ply - 1];
}

// The fade, like a draw, is measured from nothing, though brown's own view scores the opening some
// ten pieces up: that keeps brown taking pieces and out of circles, which played better than
// measuring both from the opening's score.
static int static_score(const Searcher &searcher, const Position &position, int ply) {
    const int score = evaluate(position, searcher.side, searcher.weights);
    // Only the side ahead taking a piece is progress: losing one of its own must not look like
    // getting on with it.
    const int ahead = score > 0 ? position.side : position.side ^ 1;
    const int stalled =
        std::min(searcher.root_index + ply - searcher.capture_index[ply][ahead], STALL_PLIES);
    return score - score * stalled / (2 * STALL_PLIES);
}

// The first stone from the square along the direction, with the king on `king`, or none.
static uint8_t first_stone(const Position &position, int square, int direction, int king) {
    const uint8_t *ray = ray_square[square][direction];
    const int length = ray_length[square][direction];
    for (int i = 0; i < length; ++i) {
        if (ray[i] == king) {
            return STONE_KING;
        }
        if (position.stone[ray[i]] != STONE_NONE && ray[i] != position.king) {
            return position.stone[ray[i]];
        }
    }
    return STONE_NONE;
}

// Some brown piece can move onto the empty square, with the king on `king`.
static bool brown_reaches(const Position &position, int square, int king) {
    for (int direction = 0; direction < RAY_DIRECTIONS; ++direction) {
        if (first_stone(position, square, direction, king) == STONE_BROWN) {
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
    return missing >= 0 && brown_reaches(position, missing, king);
}

// Brown to move cannot keep the king on `king` from a corner: one brown move closes one line, by
// a piece stepping between, and next to the corner there is no square between. The king on the
// edge cannot be taken meanwhile.
static bool brown_cannot_block(const Position &position, int king) {
    int open = 0;
    bool closable = false;
    for (int direction = 0; direction < RAY_DIRECTIONS; ++direction) {
        if (!corner_line_open(position, king, direction)) {
            continue;
        }
        ++open;
        const uint8_t *ray = ray_square[king][direction];
        const int length = ray_length[king][direction];
        for (int i = 0; i + 1 < length && !closable; ++i) {
            closable = brown_reaches(position, ray[i], king);
        }
    }
    return open >= 2 || (open == 1 && !closable);
}

// White to move sends the king along an empty line to the edge, where brown cannot block him.
static bool king_runs_to_open_edge(const Position &position) {
    const int king = position.king;
    for (int direction = 0; direction < RAY_DIRECTIONS; ++direction) {
        const int length = ray_length[king][direction];
        if (length > 0 && first_stone(position, king, direction, king) == STONE_NONE &&
            brown_cannot_block(position, ray_square[king][direction][length - 1])) {
            return true;
        }
    }
    return false;
}

// Wins that no move can stop: a known score, or 0 when there is none.
static int forced_result(const Position &position, int ply, bool blind_to_runs) {
    if (position.side == SIDE_WHITE) {
        if (king_open_corners(position) > 0) {
            return SCORE_WIN - ply - 1;
        }
        return !blind_to_runs && king_runs_to_open_edge(position) ? SCORE_WIN - ply - 3 : 0;
    }
    if (brown_encloses_next(position)) {
        return SCORE_WIN - ply - 1;
    }
    return brown_cannot_block(position, position.king) ? -(SCORE_WIN - ply - 2) : 0;
}

// The other side would win at once if the side to move let it: a corner open to the king, or
// the king one brown piece short of enclosed and a brown piece to close it.
static bool must_answer(const Position &position) {
    return position.side == SIDE_BROWN ? king_open_corners(position) > 0
                                       : brown_encloses_next(position);
}

// The move just made leaves the side to move one move from losing, where it did not before: a
// corner open to the king, or brown stepping beside the king, which is one piece short of
// enclosed.
static bool threatens(const Position &position, Move move) {
    if (position.side == SIDE_BROWN) {
        return king_open_corners(position) > 0;
    }
    const int king = position.king;
    int brown = 0;
    bool beside = false;
    for (int i = 0; i < enclosure_count[king]; ++i) {
        const int square = enclosure_square[king][i];
        brown += position.stone[square] == STONE_BROWN;
        beside = beside || square == move_to(move);
    }
    return beside && brown + 1 == enclosure_count[king];
}

// A white piece has just left one of the king's lines and lets him run, next move, to an edge
// that brown cannot hold: no capture and no threat yet, but a win two moves on, which the search
// must not reduce or leave out near its horizon as it does quiet moves.
static bool opens_king_run(const Position &position, Move move) {
    const int from = move_from(move);
    const int king = position.king;
    return position.side == SIDE_BROWN &&
           (square_row(from) == square_row(king) || square_column(from) == square_column(king)) &&
           king_runs_to_open_edge(position);
}

static int search(Searcher &searcher, Position &position, int depth, int alpha, int beta, int ply,
                  int extended) {
    searcher.pv_length[ply] = 0;
    if (position.result != RESULT_NONE) {
        const int winner = position.result == RESULT_WHITE_WINS ? SIDE_WHITE : SIDE_BROWN;
        return winner == position.side ? SCORE_WIN - ply : -(SCORE_WIN - ply);
    }
    ++searcher.nodes;
    if (out_of_time(searcher)) {
        return 0;
    }
    // At the root the move itself is wanted, not just the verdict.
    if (const int forced =
            ply > 0 ? forced_result(position, ply, searcher.limits.blind_to_runs) : 0) {
        return forced;
    }
    // Going round gets nowhere: the line ends as a draw, less a tempo for the side that could
    // have kept out of it. That is the side that brought the position back, unless its move
    // answered a threat, which the other side made.
    if (ply > 0 && repeated(searcher, ply)) {
        const int contempt = searcher.limits.contempt;
        return searcher.answering[ply - 1] ? -contempt : contempt;
    }
    if (depth <= 0 || ply >= PLY_MAX - 1) {
        return static_score(searcher, position, ply);
    }
    searcher.answering[ply] = must_answer(position);

    const bool pv_node = beta - alpha > 1;
    TableEntry &slot = table_slot(searcher, position.key);
    Move table_move = MOVE_NONE;
    if (slot.key == position.key) {
        table_move = slot.move;
        const int score = score_from_table(slot.score, ply);
        if (!pv_node && slot.depth >= depth && slot.generation == searcher.generation &&
            (slot.bound == BOUND_EXACT || (slot.bound == BOUND_LOWER && score >= beta) ||
             (slot.bound == BOUND_UPPER && score <= alpha))) {
            return score;
        }
    }

    // Only where nothing is forced, no win or loss is in sight and no move is to be answered.
    const bool near_horizon = !pv_node && ply > 0 && depth <= LATE_QUIET_DEPTH_MAX &&
                              !searcher.answering[ply] && beta < SCORE_WIN - PLY_MAX &&
                              beta > PLY_MAX - SCORE_WIN;
    const bool may_pass = !pv_node && ply > 0 && depth >= PASS_DEPTH_MIN &&
                          searcher.played[ply] != MOVE_NONE && beta < SCORE_WIN - PLY_MAX &&
                          count_pieces(position.pieces[position.side]) >= PASS_PIECES_MIN;

    // A side that would still hold beta if it could pass needs no deeper look; an answer that
    // wins at once for the other side shows in the pass's own search.
    if (may_pass && static_score(searcher, position, ply) >= beta) {
        pass_turn(position);
        enter(searcher, position, ply + 1, MOVE_NONE, false);
        const int score = -search(searcher, position, depth - 1 - PASS_REDUCTION, -beta, -beta + 1,
                                  ply + 1, extended);
        searcher.path.pop_back();
        pass_turn(position);
        if (searcher.stopped) {
            return 0;
        }
        if (score >= beta) {
            return score > SCORE_WIN - PLY_MAX ? beta : score;
        }
    }

    MovePicker picker;
    start_picking(picker, position, table_move);
    const int alpha_start = alpha;
    int best = -SCORE_INFINITE;
    Move best_move = MOVE_NONE;
    Move quiet_tried[MOVES_MAX];
    int quiet_count = 0;
    int i = 0;
    for (Move move; (move = next_move(searcher, position, ply, picker)) != MOVE_NONE; ++i) {
        Undo undo;
        make_move(position, move, undo);
        // A threat the other side must answer at once costs no depth: the answers are few.
        const bool threat = threatens(position, move);
        // The king has just moved when it stands where the move ended.
        const bool quiet = undo.captured_count == 0 && move_to(move) != position.king &&
                           move != table_move && !threat && !opens_king_run(position, move);
        if (quiet && near_horizon && best > PLY_MAX - SCORE_WIN &&
            quiet_count >= LATE_QUIET_MOVES + LATE_QUIET_MOVES_BY_DEPTH * depth * depth) {
            unmake_move(position, undo);
            continue;
        }
        enter(searcher, position, ply + 1, move, undo.captured_count > 0);
        const bool extend = threat && extended < EXTENSIONS_MAX;
        const int next_depth = depth - 1 + extend;
        int score;
        bool beats_best = false;
        if (i == 0) {
            score =
                -search(searcher, position, next_depth, -beta, -alpha, ply + 1, extended + extend);
        } else {
            int reduction = 0;
            if (quiet && depth >= 3 && i >= REDUCTION_FIRST_MOVE) {
                reduction = REDUCTIONS.plies[std::min(depth, REDUCTION_DEPTHS - 1)]
                                            [std::min(i, REDUCTION_MOVES - 1)] -
                            pv_node;
                reduction = std::clamp(reduction, 0, next_depth - 1);
            }
            score = -search(searcher, position, next_depth - reduction, -alpha - 1, -alpha, ply + 1,
                            extended + extend);
            if (score > alpha && reduction > 0) {
                score = -search(searcher, position, next_depth, -alpha - 1, -alpha, ply + 1,
                                extended + extend);
            }
            beats_best = score > alpha && !searcher.stopped;
            if (score > alpha && score < beta) {
                score = -search(searcher, position, next_depth, -beta, -alpha, ply + 1,
                                extended + extend);
            }
        }
        searcher.path.pop_back();
        unmake_move(position, undo);
        if (searcher.stopped) {
            // A root move that beat the best so far is the better one, though its full score
            // was not known in time.
            if (ply == 0 && beats_best) {
                searcher.pv[0][0] = move;
                searcher.pv_length[0] = 1;
            }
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
                        note_cutoff(searcher, move, depth, ply, quiet_tried, quiet_count);
                    }
                    break;
                }
            }
        }
        if (quiet) {
            quiet_tried[quiet_count++] = move;
        }
    }
    if (best_move == MOVE_NONE) {
        return 0; // stuck: the rules declare nothing
    }
    slot.key = position.key;
    slot.generation = searcher.generation;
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
        enter(searcher, position, 1, moves[i], undo.captured_count > 0);
        int score = -search(searcher, position, depth - 1, -SCORE_INFINITE, SCORE_INFINITE, 1, 0);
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
    searcher.path.reserve(earlier.size() + PLY_MAX);
    searcher.root_index = static_cast<int>(earlier.size());
    searcher.played[0] = MOVE_NONE;
    std::memset(searcher.capture_index[0], 0, sizeof searcher.capture_index[0]);
    searcher.repeat_floor[0] = 0;
    for (auto &history : searcher.history) {
        for (int &value : history) {
            value /= 8;
        }
    }
    searcher.seed ^= position.key;
    ++searcher.generation;
    searcher.answering[0] = must_answer(position);
    if (limits.noise > 0) {
        return noisy_choice(searcher, position, std::max(limits.depth, 1));
    }

    Move best_move = MOVE_NONE;
    const int depth_max = limits.depth > 0 ? std::min(limits.depth, PLY_MAX - 1) : PLY_MAX - 1;
    for (int depth = 1; depth <= depth_max; ++depth) {
        const int score = search(searcher, position, depth, -SCORE_INFINITE, SCORE_INFINITE, 0, 0);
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
