#include <memory>

#include <gtest/gtest.h>

#include "engine/search.h"
#include "rules/fixture.h"

// Brown's plan: enclosures the search must find, and positions a player would judge the same way.

namespace {

Position position_of(const Picture &picture, int brown_to_move) {
    load_picture(picture);
    Position position;
    EXPECT_TRUE(set_position(position, board, brown_to_move));
    return position;
}

bool brown_wins_now(Position &position) {
    Move moves[MOVES_MAX];
    const int count = generate_moves(position, moves);
    for (int i = 0; i < count; ++i) {
        Undo undo;
        make_move(position, moves[i], undo);
        const bool won = position.result == RESULT_BROWN_WINS;
        unmake_move(position, undo);
        if (won) {
            return true;
        }
    }
    return false;
}

// After the move white still plays, and whatever it plays brown takes the king.
bool forces_enclosure(Position &position, Move move) {
    Undo undo;
    make_move(position, move, undo);
    Move replies[MOVES_MAX];
    const int count = generate_moves(position, replies);
    bool forced = count > 0;
    for (int i = 0; i < count && forced; ++i) {
        Undo reply;
        make_move(position, replies[i], reply);
        forced = position.result == RESULT_NONE && brown_wins_now(position);
        unmake_move(position, reply);
    }
    unmake_move(position, undo);
    return forced;
}

// The king on d9 has brown above and to the left; its right and the square below are open, so
// no single brown move takes it. h9 to e9 shuts the row: the king must step down to d8 between
// brown on c8, e8 and d7, and brown closes d9 behind it; if it stays, brown closes d8 under it.
const Picture KING_BOXED_ON_A_ROW = {
    ". . . . . . . . . . .", //
    ". . . c . . . . . . .", //
    ". . c B . . . c . . .", //
    ". . c . c . . . . . .", //
    ". . . c . . . . . . .", //
    ". . . . . . . . . . .", //
    ". . . . . . . . . . .", //
    ". . . . . . . . . . .", //
    ". . . . . . . . + . .", //
    ". . . . . . . . . . .", //
    ". . . . . . . . . . .", //
};

// The same on a column: i10 down to i6 leaves the king on i5 only j5, between brown on j6, j4
// and k5.
const Picture KING_BOXED_ON_A_COLUMN = {
    ". . . . . . . . . . .", //
    ". . . . . . . . c . .", //
    ". . . . . . . . . . .", //
    ". . . . . . . . . . .", //
    ". . . . . . . . . . .", //
    ". . . . . . . . . c .", //
    ". . . . . . . c B . c", //
    ". . . . . . . . c c .", //
    ". . . . . . . . . . .", //
    ". . + . . . . . . . .", //
    ". . . . . . . . . . .", //
};

TEST(BrownsPlan, NormalFindsTheTwoMoveEnclosure) {
    const auto searcher = std::make_unique<Searcher>();
    init_searcher(*searcher, 16);
    const std::atomic<bool> stop{false};
    // Normal's search, counted in nodes so that a busy machine plays it the same.
    SearchLimits normal = level_limits(LEVEL_NORMAL);
    normal.movetime_ms = 0;
    normal.nodes = 200000;
    for (const Picture *picture : {&KING_BOXED_ON_A_ROW, &KING_BOXED_ON_A_COLUMN}) {
        Position position = position_of(*picture, 1);
        ASSERT_FALSE(brown_wins_now(position)) << "a one-move enclosure";
        clear_searcher(*searcher);
        const Move move = search_best_move(*searcher, position, {}, normal, stop, nullptr, nullptr);
        EXPECT_TRUE(forces_enclosure(position, move))
            << move_from(move) << "-" << move_to(move) << " lets the king go";
    }
}

int white_view(const Picture &picture, int brown_to_move) {
    const Position position = position_of(picture, brown_to_move);
    const int score = evaluate(position, SIDE_BROWN, EvalWeights{});
    return brown_to_move ? -score : score;
}

// A diamond round the king on d8 with one square missing, at e9, and the same pieces with one
// more of the ring, f8, moved far away: that ring lacks two and the king walks out at once.
const Picture RING_ONE_SHORT = {
    ". . . . . . . . . . .", //
    ". . . c . . . . . . .", //
    ". . c . . . . . . . .", //
    ". c . B . c . . . . .", //
    ". . c . c . . . . . .", //
    ". . . c . . . . . . .", //
    ". . . . . . . . . . .", //
    ". . . . . . . . + . .", //
    ". . . . . . . . . . .", //
    ". . . . . . . . c . .", //
    ". . . . . . . . . . .", //
};
const Picture RING_TWO_SHORT = {
    ". . . . . . . . . . .", //
    ". . . c . . . . . . .", //
    ". . c . . . . . . . .", //
    ". c . B . . . . . . .", //
    ". . c . c . . . . . .", //
    ". . . c . . . . . . .", //
    ". . . . . . . . . . .", //
    ". . . . . . . . + . .", //
    ". . . . . . . . . . .", //
    ". . . . . . . . c c .", //
    ". . . . . . . . . . .", //
};

// One brown move from a closed ring, which ends white's hope of a corner for good, is worth
// several white pieces to brown.
TEST(BrownsPlan, ARingOnePieceShortIsWorseForWhiteThanOneTwoPiecesShort) {
    init_position_tables();
    EXPECT_LT(white_view(RING_ONE_SHORT, 0), white_view(RING_TWO_SHORT, 0) - 300);
}

// White on d9 slides to d8 and takes brown's e8 against f8; brown to move has nothing to take.
const Picture BROWN_PIECE_EN_PRISE = {
    ". . . . . . . . . . .", //
    ". . . . . . . . . . .", //
    ". . . + . . . . . . .", //
    ". . . . c + . . . . .", //
    ". . . . . . . . . . .", //
    ". . . . . . . . . . .", //
    ". . . . . . . . . . .", //
    ". . . . . . . . . . .", //
    ". . B . . . . . . . .", //
    ". . . . . . . . . . .", //
    ". . . . . . . . . . .", //
};

TEST(BrownsPlan, APieceTheSideToMoveTakesCounts) {
    init_position_tables();
    EXPECT_GT(white_view(BROWN_PIECE_EN_PRISE, 0), white_view(BROWN_PIECE_EN_PRISE, 1) + 30);
}

// The king on b10, diagonal to the corner a11, with brown on b11 and white on a10: once a10 makes
// way the king steps beside the corner, where nothing stops him. The same pieces with the king
// one square off, on c10, are a move further from that.
const Picture KING_BY_CORNER = {
    ". c . c . . . . . . .", //
    "+ B . . . . . . . . .", //
    ". . . . . . . . . . .", //
    ". . . c . . . . . . .", //
    ". . . . . . . c . . .", //
    ". . . . . c . . . . .", //
    ". . . . . . . . c . .", //
    ". . . . . + . . . . .", //
    ". . . . . . . . . . .", //
    ". . . c . . . . c . .", //
    ". . . . . . . . . . .", //
};
Picture king_a_square_off() {
    Picture picture = KING_BY_CORNER;
    picture[1] = "+ . B . . . . . . . .";
    return picture;
}

TEST(BrownsPlan, TheKingDiagonalToACornerWithAWayBesideItIsCloseToEscaping) {
    init_position_tables();
    EXPECT_GT(white_view(KING_BY_CORNER, 1), white_view(king_a_square_off(), 1) + 100);
}

} // namespace
