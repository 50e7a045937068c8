/*
 * Hands a node its moves one at a time and learns from cutoffs which quiet moves to try sooner.
 * start_picking resets a picker, next_move gives the table's move if there is one, and the first
 * call past it has order_moves generate and key the others. note_cutoff fills the killers,
 * counter-moves and history in the Searcher, which order_moves reads at later nodes. As generation
 * waits, the position must stand as it did at start_picking whenever next_move is called.
 */
#include "move_order.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>

// Order of moves after the table's: captures, king moves, killers, the counter-move and the
// history, which stays within HISTORY_MAX either way.
constexpr int ORDER_CAPTURE = 1 << 28;
constexpr int ORDER_KING = 1 << 27;
constexpr int ORDER_KILLER = 1 << 26;
constexpr int ORDER_COUNTER = 1 << 25;
// The smallest class above is 32 times this, so history orders moves within a class and never
// lifts one into the next.
constexpr int HISTORY_MAX = 1 << 20;

// Pulls the history toward the bonus's sign, the less the nearer it already is to its bound.
static void add_history(int &history, int bonus) {
    // Near its bound the product passes an int's range at the deepest bonuses.
    history += bonus - static_cast<int>(int64_t{history} * std::abs(bonus) / HISTORY_MAX);
}

// The first few moves are picked one by one, the rest sorted at once.
constexpr int PICKED_ONE_BY_ONE = 4;

void start_picking(MovePicker &picker, const Position &position, Move table_move) {
    // Legality is tested here because this move is handed out without having been generated.
    picker.table_move =
        table_move != MOVE_NONE && is_legal_move(position, table_move) ? table_move : MOVE_NONE;
    picker.generated = false;
    picker.count = 0;
    // -1 means the table's move is still due; next_move then steps to 0, the first entry.
    picker.next = picker.table_move == MOVE_NONE ? 0 : -1;
}

static void order_moves(const Searcher &searcher, const Position &position, int ply,
                        MovePicker &picker) {
    Move moves[MOVES_MAX];
    const int count = generate_moves(position, moves);
    const Move last = searcher.played[ply];
    const Move counter =
        last == MOVE_NONE ? MOVE_NONE : searcher.counter_moves[move_from(last)][move_to(last)];
    const SquareSet may_capture = capture_squares(position);
    picker.count = 0;
    for (int i = 0; i < count; ++i) {
        const Move move = moves[i];
        if (move == picker.table_move) {
            continue;
        }
        int key = searcher.history[move_from(move)][move_to(move)];
        const int taken = contains(may_capture, move_to(move)) ? count_captures(position, move) : 0;
        if (taken > 0) {
            key += ORDER_CAPTURE + taken * (ORDER_CAPTURE / 8);
        } else if (move_from(move) == position.king) {
            key += ORDER_KING;
        } else if (move == searcher.killers[ply][0] || move == searcher.killers[ply][1]) {
            key += ORDER_KILLER;
        } else if (move == counter) {
            key += ORDER_COUNTER;
        }
        // A product, as the key may be negative: key -1 and move 300 give -65236, whose low 16
        // bits are still 300.
        picker.entries[picker.count++] = static_cast<int64_t>(key) * 65536 + move;
    }
    picker.generated = true;
}

Move next_move(const Searcher &searcher, const Position &position, int ply, MovePicker &picker) {
    if (picker.next < 0) {
        ++picker.next;
        return picker.table_move;
    }
    if (!picker.generated) {
        order_moves(searcher, position, ply, picker);
    }
    const int i = picker.next++;
    if (i >= picker.count) {
        return MOVE_NONE;
    }
    int64_t *entries = picker.entries;
    if (i < PICKED_ONE_BY_ONE) {
        std::swap(entries[i], *std::max_element(entries + i, entries + picker.count));
    } else if (i == PICKED_ONE_BY_ONE) {
        // Entries before i are already handed out; later calls find the rest in order.
        std::sort(entries + i, entries + picker.count, std::greater<int64_t>());
    }
    return static_cast<Move>(entries[i] & 0xffff);
}

void note_cutoff(Searcher &searcher, Move move, int depth, int ply, const Move *tried,
                 int tried_count) {
    // A repeat is not pushed down, so one move never fills both slots.
    if (searcher.killers[ply][0] != move) {
        searcher.killers[ply][1] = searcher.killers[ply][0];
        searcher.killers[ply][0] = move;
    }
    const Move last = searcher.played[ply];
    if (last != MOVE_NONE) {
        searcher.counter_moves[move_from(last)][move_to(last)] = move;
    }
    // The cap is reached at depth 64, where 64 * 64 * 64 is 262144.
    const int bonus = std::min(depth * depth * 64, HISTORY_MAX / 4);
    // At depth 4 the bonus is 1024: history goes from 0 to 1024, then to 2047, as the pull back
    // grows.
    add_history(searcher.history[move_from(move)][move_to(move)], bonus);
    for (int i = 0; i < tried_count; ++i) {
        add_history(searcher.history[move_from(tried[i])][move_to(tried[i])], -bonus);
    }
}
