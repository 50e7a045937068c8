#include <algorithm>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "engine/move_order.h"

namespace {

// However often a quiet move refutes at the deepest bonus, its history keeps it behind the
// counter-move, and the moves tried before it, which never refute, behind a move never tried.
TEST(MoveOrder, DeepCutoffsKeepTheHistoryInItsPlace) {
    auto searcher = std::make_unique<Searcher>();
    init_searcher(*searcher, 10);
    const Move refutes = make_move(3, 36); // d11-d8
    const Move fails = make_move(7, 40);   // h11-h8
    const Move counter = make_move(4, 37); // e11-e8
    const Move untried = make_move(5, 38); // f11-f8, blocked by f10: never generated
    for (int i = 0; i < 1000; ++i) {
        note_cutoff(*searcher, refutes, 30, 1, &fails, 1);
    }
    EXPECT_GT(searcher->history[3][36], 0);
    EXPECT_LT(searcher->history[7][40], 0);
    searcher->killers[1][0] = searcher->killers[1][1] = MOVE_NONE;
    searcher->played[1] = untried;
    searcher->counter_moves[5][38] = counter;

    Position position;
    set_start_position(position);
    Undo undo;
    make_move(position, make_move(82, 93), undo); // f4-f3: brown to move
    MovePicker picker;
    start_picking(picker, position, MOVE_NONE);
    std::vector<Move> order;
    for (Move move; (move = next_move(*searcher, position, 1, picker)) != MOVE_NONE;) {
        order.push_back(move);
    }
    const auto place = [&](Move move) { return std::find(order.begin(), order.end(), move); };
    ASSERT_NE(place(refutes), order.end());
    EXPECT_LT(place(counter), place(refutes));
    EXPECT_EQ(order.back(), fails);
}

} // namespace
