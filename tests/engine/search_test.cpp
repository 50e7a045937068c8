#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <numeric>
#include <set>
#include <vector>

#include <gtest/gtest.h>

#include "engine/search.h"
#include "rules/fixture.h"

// Positions with one right answer, searched as the game will ask: by level and by depth.

namespace {

class KnownAnswer : public testing::Test {
  protected:
    void SetUp() override { init_searcher(*searcher_, 16); }

    Move best(const Picture &picture, int brown_to_move, const SearchLimits &limits) {
        load_picture(picture);
        Position position;
        EXPECT_TRUE(set_position(position, board, brown_to_move));
        return search_best_move(*searcher_, position, {}, limits, stop_, nullptr, nullptr);
    }

    std::unique_ptr<Searcher> searcher_ = std::make_unique<Searcher>();
    std::atomic<bool> stop_{false};
};

// The king on row 0, column 5 sees the corner 0; brown at 6 shuts the other way.
const Picture KING_NEAR_CORNER = {
    ". . . . . B c . . . .", //
    ". . . . . . . . . . .", //
    ". . . . . . . . . . .", //
    ". . . . . . . . . . .", //
    ". . . . c . . . + . .", //
    ". . . . . . . . . . .", //
    ". . . . . . . . . c .", //
    ". . . . . . . . . . .", //
    ". . . . . + . . . . .", //
    ". . c . . . . . . . .", //
    ". . . . . . . . . . .", //
};

TEST_F(KnownAnswer, WhiteTakesTheOpenCornerAtEveryLevel) {
    for (int level : {LEVEL_EASY, LEVEL_NORMAL}) {
        EXPECT_EQ(best(KING_NEAR_CORNER, 0, level_limits(level)), make_move(5, 0)) << level;
    }
}

// No answer to the move wins at once for the other side.
void expect_no_winning_reply(Move move, int brown_to_move, int loss) {
    Position position;
    set_position(position, board, brown_to_move);
    Undo undo;
    make_move(position, move, undo);
    Move replies[MOVES_MAX];
    const int count = generate_moves(position, replies);
    for (int i = 0; i < count; ++i) {
        Undo reply;
        make_move(position, replies[i], reply);
        EXPECT_NE(position.result, loss) << move_from(replies[i]) << "-" << move_to(replies[i]);
        unmake_move(position, reply);
    }
}

// Brown on 48 and on 101 can each close the row, on 4 or on 2; nothing else stops the king.
TEST_F(KnownAnswer, BrownClosesTheKingsLine) {
    for (int level : {LEVEL_EASY, LEVEL_NORMAL}) {
        const Move move = best(KING_NEAR_CORNER, 1, level_limits(level));
        EXPECT_TRUE(move == make_move(48, 4) || move == make_move(101, 2)) << level;
        expect_no_winning_reply(move, 1, RESULT_WHITE_WINS);
    }
}

// The king on 24 has brown above, below and to the left; brown on 28 slides in beside it.
const Picture KING_ALMOST_ENCLOSED = {
    ". . . . . . . . . . .", //
    ". . c . . . . . . . .", //
    ". c B . . . c . . . .", //
    ". . c . . . . . . . .", //
    ". . . . . . . . + . .", //
    ". . . . . . . . . . .", //
    ". . . . . . + . . . .", //
    ". . . . . . . . . . .", //
    ". . . . . . . . . c .", //
    ". . . . . . . . . . .", //
    ". . . . . . . . . . .", //
};

TEST_F(KnownAnswer, BrownEnclosesTheKing) {
    for (int level : {LEVEL_EASY, LEVEL_NORMAL}) {
        EXPECT_EQ(best(KING_ALMOST_ENCLOSED, 1, level_limits(level)), make_move(28, 25)) << level;
    }
}

// White to move there runs before the ring closes.
TEST_F(KnownAnswer, WhiteLeavesTheClosingRing) {
    for (int level : {LEVEL_EASY, LEVEL_NORMAL}) {
        expect_no_winning_reply(best(KING_ALMOST_ENCLOSED, 0, level_limits(level)), 0,
                                RESULT_BROWN_WINS);
    }
}

// The king on 49 runs up to 5, on the top edge: clear both ways there, or, with a white piece
// on 8, clear one way only with no brown piece that could step onto that side. Only brown on 20
// to 16, shutting the king's column, stops him; brown on 74 taking the pieces on 97 and 107 at
// once, on 96, looks better to a glance at the board. With brown on 113 as well, which could
// shut the one way open, the run wins nothing and brown takes the pieces; so does brown blind to
// runs, as easy is.
const Picture KING_RUNS_TO_A_CLEAR_EDGE = {
    ". . . . . . . . . . .", //
    ". . . . + . . . . c .", //
    ". . . . . . . . . . .", //
    ". . . . . . . . . . .", //
    ". . + . . B . . + . .", //
    ". . . . . . . . . . .", //
    ". . . . . . . + c . .", //
    ". . . . . + . . . . .", //
    ". . . . . . . . . + c", //
    ". . . . . . . . + . .", //
    ". . . . . . . + c . .", //
};

TEST_F(KnownAnswer, BrownSeesTheKingsRunToAnOpenEdgeAtTheLastPly) {
    struct Case {
        int white_square;
        int brown_square;
        bool blind_to_runs;
        Move best;
    };
    for (const Case &run :
         {Case{-1, -1, false, make_move(20, 16)}, Case{8, -1, false, make_move(20, 16)},
          Case{8, 113, false, make_move(74, 96)}, Case{-1, -1, true, make_move(74, 96)}}) {
        load_picture(KING_RUNS_TO_A_CLEAR_EDGE);
        if (run.white_square >= 0) {
            board[run.white_square].piece = PIECE_WHITE;
        }
        if (run.brown_square >= 0) {
            board[run.brown_square].piece = PIECE_BROWN;
        }
        Position position;
        ASSERT_TRUE(set_position(position, board, 1));
        const Move move = search_best_move(
            *searcher_, position, {}, {1, 0, 0, 0, 0, run.blind_to_runs}, stop_, nullptr, nullptr);
        EXPECT_EQ(move, run.best) << run.white_square << " " << run.brown_square << " "
                                  << run.blind_to_runs << ": " << move_from(move) << "-"
                                  << move_to(move);
    }
}

// Brown's diamond around the king keeps it from every edge, where it could no longer be taken;
// the same pieces with one moved out of the ring do not.
const Picture KING_RINGED = {
    ". . . . . . . . . . .", //
    ". . . c . . . . . . .", //
    ". . c . c . . . . . .", //
    ". c . B . c . . . . .", //
    ". . c . c . . . . . .", //
    ". . . c . . . . . . .", //
    ". . . . . . . . . . .", //
    ". . . . . . . . + . .", //
    ". . . . . . . . . . .", //
    ". . . . . . . . . . .", //
    ". . . . . . . . . . .", //
};
const Picture RING_OPEN = {
    ". . . . . . . . . . .", //
    ". . . c . . . . . . .", //
    ". . c . . . . . c . .", //
    ". c . B . c . . . . .", //
    ". . c . c . . . . . .", //
    ". . . c . . . . . . .", //
    ". . . . . . . . . . .", //
    ". . . . . . . . + . .", //
    ". . . . . . . . . . .", //
    ". . . . . . . . . . .", //
    ". . . . . . . . . . .", //
};

int white_view(const Picture &picture) {
    load_picture(picture);
    Position position;
    set_position(position, board, 0);
    return evaluate(position, SIDE_WHITE, EvalWeights{});
}

TEST(Evaluation, AClosedRingIsWorseForWhiteThanAnOpenOne) {
    init_position_tables();
    EXPECT_LT(white_view(KING_RINGED), white_view(RING_OPEN) - 100);
}

// Brown on c11, b10 and a9 shuts the corner a11 for good: the squares behind them are out of
// white's reach, so none of the three can ever be taken.
const Picture CORNER_SEALED = {
    ". . c . . . . . . . .", //
    ". c . . . . . . . . .", //
    "c . . . . . . . . . .", //
    ". . . . . . . . . . .", //
    ". . . . B . . . . . .", //
    ". . . . . . . . + . .", //
    ". . . . . . . . . . .", //
    ". . . . . . . . . . .", //
    ". . . . . . . . . . .", //
    ". . . . . . . . . . .", //
    ". . . . . . . . . . .", //
};
// The same three pieces a step further out leave the corner open.
const Picture CORNER_GUARDED = {
    ". . . c . . . . . . .", //
    ". . c . . . . . . . .", //
    ". c . . . . . . . . .", //
    ". . . . . . . . . . .", //
    ". . . . B . . . . . .", //
    ". . . . . . . . + . .", //
    ". . . . . . . . . . .", //
    ". . . . . . . . . . .", //
    ". . . . . . . . . . .", //
    ". . . . . . . . . . .", //
    ". . . . . . . . . . .", //
};

// Brown on b11 and a10, both beside the corner a11, shuts it for good: the corner rule can take
// neither while the other stands. One step further out the corner stays open.
const Picture CORNER_SHUT_BESIDE = {
    ". c . . . . . . . . .", //
    "c . . . . . . . . . .", //
    ". . . . . . . . . . .", //
    ". . . . . . . . . . .", //
    ". . . . B . . . . . .", //
    ". . . . . . . . + . .", //
    ". . . . . . . . . . .", //
    ". . . . . . . . . . .", //
    ". . . . . . . . . . .", //
    ". . . . . . . . . . .", //
    ". . . . . . . . . . .", //
};
const Picture CORNER_BESIDE_OPEN = {
    ". . c . . . . . . . .", //
    ". . . . . . . . . . .", //
    "c . . . . . . . . . .", //
    ". . . . . . . . . . .", //
    ". . . . B . . . . . .", //
    ". . . . . . . . + . .", //
    ". . . . . . . . . . .", //
    ". . . . . . . . . . .", //
    ". . . . . . . . . . .", //
    ". . . . . . . . . . .", //
    ". . . . . . . . . . .", //
};

TEST(Evaluation, ACornerShutForGoodIsWorseForWhiteThanOneOpen) {
    init_position_tables();
    struct Case {
        const Picture &shut;
        const Picture &open;
        int margin; // three guards also count as guards, shut or not
    };
    for (const Case &pair : {Case{CORNER_SEALED, CORNER_GUARDED, 100},
                             Case{CORNER_SHUT_BESIDE, CORNER_BESIDE_OPEN, 50}}) {
        EXPECT_LT(white_view(pair.shut), white_view(pair.open) - pair.margin);
    }
}

// A white piece beside a corner keeps brown from shutting it with the two squares there; the
// same piece in the middle of the board, on 80, does nothing for the corner. Both sides judge so.
const Picture WHITE_BESIDE_CORNER = {
    ". + . . . . . . . . .", //
    ". . . . . . . . . . .", //
    ". . . . . . . . . . .", //
    ". . . . . . . . . . .", //
    ". . . . . . . . . . .", //
    ". . . . . . . B . . .", //
    ". . . . . . . . . . .", //
    ". . . . . . . . . . .", //
    ". . . . . . . . . . .", //
    ". . . . c c c . . . .", //
    ". . . . . . . . . . .", //
};

TEST(Evaluation, AWhitePieceBesideACornerIsBetterForWhite) {
    init_position_tables();
    load_picture(WHITE_BESIDE_CORNER);
    Position beside;
    ASSERT_TRUE(set_position(beside, board, 0));
    std::swap(board[1].piece, board[80].piece);
    Position middle;
    ASSERT_TRUE(set_position(middle, board, 0));
    for (int judge : {SIDE_WHITE, SIDE_BROWN}) {
        EXPECT_GT(evaluate(beside, judge, EvalWeights{}), evaluate(middle, judge, EvalWeights{}))
            << judge;
    }
}

// Brown on three sides of the king is one piece from taking it; the same pieces elsewhere are
// no threat at all.
const Picture KING_FLANKED = {
    ". . . . . . . . . . .", //
    ". . . . . . . . . . .", //
    ". . . c . . . . . . .", //
    ". . c B c . . . . . .", //
    ". . . . . . . . . . .", //
    ". . . . . . . . . . .", //
    ". . . . . . . . . . .", //
    ". . . . . . . . . . .", //
    ". . + + + . + + + . .", //
    ". . . . . . . . . . .", //
    ". . . . . . . . . . .", //
};
const Picture KING_FREE = {
    ". . . . . . . . . . .", //
    ". . . . . . . . . . .", //
    ". . . . . . . . . . .", //
    ". . . B . . . . . . .", //
    ". . . . . . . . . . .", //
    ". . . . . . . c c c .", //
    ". . . . . . . . . . .", //
    ". . . . . . . . . . .", //
    ". . + + + . + + + . .", //
    ". . . . . . . . . . .", //
    ". . . . . . . . . . .", //
};

TEST(Evaluation, BrownBesideTheKingIsWorseForWhite) {
    init_position_tables();
    EXPECT_LT(white_view(KING_FLANKED), white_view(KING_FREE) - 100);
}

// The king on f1, safe from capture on the edge, his pieces about: brown on e1 and g1 beside him
// leaves him one way out, up the f file, and a third piece there shuts him in; on d1 and h1 they
// leave him the same way and a square each side.
const Picture KING_CLOSED_IN_ON_EDGE = {
    ". . . . . . . . . . .", //
    ". . . . . . . . . . .", //
    ". . + . + . + . + . .", //
    ". . . . . . . . . . .", //
    ". . + . . . . . + . .", //
    ". . . . . . . . . . .", //
    ". . . . . . . . . . .", //
    ". . . . . . . . . . .", //
    ". . . . . . . . . . .", //
    ". . . . . . . . . . .", //
    ". . . . c B c . . . .", //
};

TEST(Evaluation, BrownClosingRoundTheKingOnAnEdgeIsWorseForWhite) {
    init_position_tables();
    const int closed_in = white_view(KING_CLOSED_IN_ON_EDGE);
    board[114].piece = PIECE_NONE; // e1 to d1
    board[113].piece = PIECE_BROWN;
    board[116].piece = PIECE_NONE; // g1 to h1
    board[117].piece = PIECE_BROWN;
    Position position;
    ASSERT_TRUE(set_position(position, board, 0));
    EXPECT_LT(closed_in, evaluate(position, SIDE_WHITE, EvalWeights{}) - 40);
}

// Late in a game, the king safe on d1, three white pieces against seven brown ones: white has
// lost fewer pieces and is ahead, so each brown piece it takes still counts in full.
const Picture KING_ON_EDGE_AHEAD = {
    ". . . . . . . . . . .", //
    ". + . . . . . . . + .", //
    ". . . . . . . . . . .", //
    ". . . . . . . . . . .", //
    ". . . . . . . . . . .", //
    ". . . + . . . . . . .", //
    ". . . . . . . . . . .", //
    ". . . . . . . . . . .", //
    ". . . c . . c . . . .", //
    ". c . c . . . . . . .", //
    ". . c B . . . c c . .", //
};
const Picture KING_ON_EDGE_FURTHER_AHEAD = {
    ". . . . . . . . . . .", //
    ". + . . . . . . . + .", //
    ". . . . . . . . . . .", //
    ". . . . . . . . . . .", //
    ". . . . . . . . . . .", //
    ". . . + . . . . . . .", //
    ". . . . . . . . . . .", //
    ". . . . . . . . . . .", //
    ". . . c . . . . . . .", //
    ". c . c . . . . . . .", //
    ". . c B . . . c c . .", //
};

TEST(Evaluation, WhiteAheadWithTheKingOnAnEdgeStillCountsEachBrownPiece) {
    init_position_tables();
    EXPECT_GT(white_view(KING_ON_EDGE_AHEAD), 0);
    EXPECT_GT(white_view(KING_ON_EDGE_FURTHER_AHEAD), white_view(KING_ON_EDGE_AHEAD) + 50);
}

// The same board after d6 and g3 go, one for one: with so few pieces left to it, the trade still
// costs white.
TEST(Evaluation, WhiteCountsATradeOfOneForOneALossWithTheKingOnAnEdge) {
    init_position_tables();
    const int before = white_view(KING_ON_EDGE_AHEAD);
    board[58].piece = PIECE_NONE; // d6
    board[94].piece = PIECE_NONE; // g3
    Position position;
    ASSERT_TRUE(set_position(position, board, 0));
    EXPECT_LT(evaluate(position, SIDE_WHITE, EvalWeights{}), before - 30);
}

// The side to move has one move, back to a position the game has seen: white's king from f11
// to f10, or brown's only piece from a6 to b6. White's king has no run of its own to the clear
// edge across the board, which would win whatever brown did.
const Picture KING_ONE_WAY = {
    ". . . . c B c . . . .", //
    ". . . . . . . . . . .", //
    ". . . . . c . . . . .", //
    ". . . . . . . . . . .", //
    ". . . . . . . . . . .", //
    ". . . . . . . . . . .", //
    ". . . . . . . . . . .", //
    ". . . . . . . . . . .", //
    ". . . . . . . . . . .", //
    ". . . . . . . . . . .", //
    ". . . . . . . . . . .", //
};
const Picture BROWN_ONE_WAY = {
    ". . . . . . . . . . .", //
    ". . . . . . . . . . .", //
    ". . . . . . . . . . .", //
    ". . . . . . . . . . .", //
    "+ . . . . . . . . . .", //
    "c . + . . . . . . . .", //
    "+ . . . . . . . . . .", //
    ". . . . . . . . . . .", //
    ". . . . . . . . . . .", //
    ". . . . . + . . . . .", //
    ". . . . + B + . . . .", //
};

void keep_score(const SearchReport &report, void *score) {
    *static_cast<int *>(score) = report.score;
}

// Bringing a position back a third time counts at normal and hard as a draw less a tempo for
// the side that does it, whichever side it plays; the second time is not yet going round.
TEST_F(KnownAnswer, NormalAndHardCountAThirdTimeRoundAsALostTempo) {
    struct Case {
        const Picture &picture;
        int brown_to_move;
        Move only_move;
    };
    for (const Case &side :
         {Case{KING_ONE_WAY, 0, make_move(5, 16)}, Case{BROWN_ONE_WAY, 1, make_move(55, 56)}}) {
        load_picture(side.picture);
        Position position;
        ASSERT_TRUE(set_position(position, board, side.brown_to_move));
        ASSERT_TRUE(is_legal_move(position, side.only_move));
        Position seen = position;
        Undo undo;
        make_move(seen, side.only_move, undo);
        // A circle goes round in four plies; the keys between stand for positions of their own.
        const std::vector<uint64_t> twice = {seen.key, 1, 2, 3, seen.key, 4, 5};
        const std::vector<uint64_t> once = {seen.key, 4, 5};
        for (int level : {LEVEL_NORMAL, LEVEL_HARD}) {
            int third = 0;
            EXPECT_EQ(search_best_move(*searcher_, position, twice, level_limits(level), stop_,
                                       keep_score, &third),
                      side.only_move);
            EXPECT_EQ(third, -level_limits(level).contempt) << side.brown_to_move;
            EXPECT_GT(level_limits(level).contempt, 0);
            int second = 0;
            search_best_move(*searcher_, position, once, level_limits(level), stop_, keep_score,
                             &second);
            EXPECT_NE(second, third) << side.brown_to_move;
        }
    }
}

// From a game hard lost as brown, far ahead in pieces: white wins in twelve plies whatever brown
// does, as a search nine plies deep sees, with the game's table and its tempo for going round.
// Brown's static score must not stand in for a look at white's quiet moves that open the way.
const Picture KING_BREAKS_OUT = {
    ". . . . . . + . + . .", //
    "c . . . . . . + + . c", //
    ". . . . . . . . B . c", //
    ". . . . . c . . . . .", //
    ". . . . c c . . . . .", //
    ". . c . . . . . . . .", //
    ". . . c . . . . . + c", //
    ". . . . . . c . . + .", //
    "c . . . . c . . . . .", //
    ". c c . . . c . . . c", //
    ". . + c . . . . . c .", //
};

TEST_F(KnownAnswer, BrownFarAheadSeesTheKingBreakOut) {
    init_searcher(*searcher_, TABLE_BITS_PLAY);
    load_picture(KING_BREAKS_OUT);
    Position position;
    ASSERT_TRUE(set_position(position, board, 1));
    int score = 0;
    search_best_move(*searcher_, position, {}, {9, 0, 0, 0, level_limits(LEVEL_NORMAL).contempt},
                     stop_, keep_score, &score);
    EXPECT_EQ(score, -(SCORE_WIN - 12));
}

// From two of the computer's games: white wins in seven plies, each line with a white piece
// stepping off the king's row or column so that he can run to an edge brown cannot hold. That
// step takes nothing and opens no corner yet; a search four plies deep must not leave it out
// near its horizon with the quiet moves, as one that found the win only at six did.
const Picture KING_ON_C3 = {
    ". . . . c c . . . . .", //
    ". c . c . . . . . . .", //
    "c . . . . . c . . . .", //
    ". . . c . . c . . . .", //
    "c . c . + + + c . . c", //
    ". + . . . . + . . . .", //
    ". . . . . . . c . . .", //
    "c . . . . . . . c . .", //
    "+ . B . . . . . . . .", //
    ". + . . . . . . . . c", //
    ". + c . . . . . . c .", //
};

const Picture KING_ON_B3 = {
    ". c . . . c c c . . .", //
    "c . . . . c . . . . .", //
    ". . . . . . . . . . .", //
    ". . . . . + . . . . c", //
    "c . c . . + + . . . c", //
    ". . c . . . + + . c c", //
    "c . . + . . + . . . c", //
    ". . . . . . . . . . c", //
    ". B . . . . . . . . .", //
    "+ . . . . c . . . . .", //
    ". + . . . . c . . . .", //
};

TEST_F(KnownAnswer, WhiteSeesAQuietMoveThatOpensTheKingsRun) {
    for (const Picture *picture : {&KING_ON_C3, &KING_ON_B3}) {
        init_searcher(*searcher_, TABLE_BITS_PLAY);
        load_picture(*picture);
        Position position;
        ASSERT_TRUE(set_position(position, board, 0));
        int score = 0;
        search_best_move(*searcher_, position, {},
                         {4, 0, 0, 0, level_limits(LEVEL_NORMAL).contempt}, stop_, keep_score,
                         &score);
        EXPECT_EQ(score, SCORE_WIN - 7) << (picture == &KING_ON_C3 ? "king on c3" : "king on b3");
    }
}

// Positions from the computer's own games that went round: white's king c1-c11 and back with
// brown's b1-b11 answering each corner threat, and brown following the king f8-f7 and back
// with g8-g7 while far ahead. Weighed as a draw, with no history, the move that goes round is
// the engine's choice; after going round twice, normal and hard play another.
const Picture CIRCLE_WHITE = {
    ". . . . c c . . . . .", //
    ". . . . . c c . . c .", //
    ". . . . . . . c . . .", //
    "c . . . . + . . . + .", //
    "c . . . + + . c . . .", //
    "c . . . + . . . . . c", //
    "c . . . + + . c . . .", //
    ". . . . . + + . . . c", //
    "c . . . . . . . . . c", //
    ". . . . . . . . . c .", //
    ". c B . . . c . c . .", //
};
const Picture CIRCLE_BROWN = {
    ". . c . . c . . . . .", //
    ". c . . . c . . . + .", //
    "c . c . c . . . . . c", //
    ". . . c . B c . . . .", //
    "c . c . . . . . . . .", //
    ". c . . + . + . . . c", //
    ". . . . + + . c . . c", //
    ". . . . . . . . c . c", //
    ". . . . . . . . . . .", //
    ". + . . . . . . . c .", //
    ". . . . . c . . . . .", //
};

namespace {
struct Circle {
    const Picture &picture;
    Move circle[4]; // white's first
    int plies;      // played before the engine's turn
};
} // namespace

// Plays the circle `plies` plies into the picture, keeping each position as the game's history.
static void go_round(Position &position, std::vector<uint64_t> &earlier, const Circle &circle) {
    load_picture(circle.picture);
    ASSERT_TRUE(set_position(position, board, 0));
    for (int ply = 0; ply < circle.plies; ++ply) {
        ASSERT_TRUE(is_legal_move(position, circle.circle[ply % 4]));
        earlier.push_back(position.key);
        Undo undo;
        make_move(position, circle.circle[ply % 4], undo);
    }
}

constexpr int CIRCLE_DEPTH = 6;

// Given the circle twice, normal and hard leave it.
static void expect_circle_left(Searcher &searcher, const std::atomic<bool> &stop,
                               const Circle &circle) {
    Position position;
    std::vector<uint64_t> earlier;
    go_round(position, earlier, circle);
    const Move round = circle.circle[circle.plies % 4];
    for (int level : {LEVEL_NORMAL, LEVEL_HARD}) {
        SearchLimits limits{CIRCLE_DEPTH, 0, 0, 0, level_limits(level).contempt};
        clear_searcher(searcher);
        const Move move =
            search_best_move(searcher, position, earlier, limits, stop, nullptr, nullptr);
        EXPECT_TRUE(is_legal_move(position, move));
        EXPECT_NE(move, round) << level << " goes round again, " << circle.plies;
    }
}

// f8-f7 g8-g7 f7-f8 g7-g8 once, then three more: g7-g8 would come back a third time. With no
// history brown goes round here, so it is the history that makes it leave.
TEST_F(KnownAnswer, NormalAndHardLeaveACircleGoneRoundTwice) {
    const Circle circle = {
        CIRCLE_BROWN,
        {make_move(38, 49), make_move(39, 50), make_move(49, 38), make_move(50, 39)},
        7};
    Position position;
    std::vector<uint64_t> earlier;
    go_round(position, earlier, circle);
    clear_searcher(*searcher_);
    ASSERT_EQ(search_best_move(*searcher_, position, {}, {CIRCLE_DEPTH, 0, 0, 0, 0}, stop_, nullptr,
                               nullptr),
              circle.circle[circle.plies % 4])
        << "brown no longer goes round here: the case shows nothing";
    expect_circle_left(*searcher_, stop_, circle);
}

// The corner chase with brown on b6 and white's e6 gone: white is behind, and c1-c11, opening
// a11 to the king, has one answer, b6-b11. After it c11-c1 threatens nothing, b1 still shutting
// a1, so without a history nothing comes round and white plays on.
const Picture CHASE_BEHIND = {
    ". . . . c c . . . . .", //
    ". . . . . c c . . c .", //
    ". . . . . . . c . . .", //
    "c . . . . + . . . + .", //
    "c . . . + + . c . . .", //
    "c c . . . . . . . . c", //
    "c . . . + + . c . . .", //
    ". . . . . + + . . . c", //
    "c . . . . . . . . . c", //
    ". . . . . . . . . c .", //
    ". c B . . . c . c . .", //
};

// Scores found under one history are not trusted under another, whose repetitions differ. Once
// the game has seen the board after c1-c11 b6-b11 twice, white goes round a third time for only
// a tempo lost. A table kept from a search without that history holds, for the board after
// c1-c11, brown standing well there: taken as it is, c1-c11 fails below the move searched first
// and brown's answer, which brings the board back, is never looked at.
TEST_F(KnownAnswer, AScoreFoundUnderOneHistoryIsNotTakenUnderAnother) {
    load_picture(CHASE_BEHIND);
    Position position;
    ASSERT_TRUE(set_position(position, board, 0));
    const Move chase = make_move(112, 2);
    Position shut = position;
    Undo undo;
    make_move(shut, chase, undo);
    ASSERT_TRUE(is_legal_move(shut, make_move(56, 1)));
    make_move(shut, make_move(56, 1), undo);
    // The keys between stand for positions of their own.
    const std::vector<uint64_t> twice = {shut.key, 1, 2, 3, shut.key, 4, 5, 6};
    for (int level : {LEVEL_NORMAL, LEVEL_HARD}) {
        for (int depth : {4, 5}) {
            const SearchLimits limits{depth, 0, 0, 0, level_limits(level).contempt};
            clear_searcher(*searcher_);
            ASSERT_NE(search_best_move(*searcher_, position, {}, limits, stop_, nullptr, nullptr),
                      chase)
                << "white takes the chase without the history: the case shows nothing, " << depth;
            int score = 0;
            EXPECT_EQ(
                search_best_move(*searcher_, position, twice, limits, stop_, keep_score, &score),
                chase)
                << level << " " << depth;
            EXPECT_EQ(score, -limits.contempt) << level << " " << depth;
        }
    }
}

// c1-c11 b1-b11 c11-c1 b11-b1, twice: white to move at c1 a third time, about eleven pieces
// behind. A king on the edge can never be taken, so white is not losing and must not settle for
// a draw less a tempo.
TEST_F(KnownAnswer, WhiteLeavesTheCornerChaseGoneRoundTwice) {
    expect_circle_left(
        *searcher_, stop_,
        {CIRCLE_WHITE,
         {make_move(112, 2), make_move(111, 1), make_move(2, 112), make_move(1, 111)},
         8});
}

// Brown, far behind after a long stretch without a capture, takes the free white piece on 19
// by 42-20: a piece won back must not look worse than letting white's lead fade.
const Picture FREE_PIECE_LATE = {
    ". . . . . . . . . . .", //
    ". . . . . . . c + . .", //
    ". . . . . . . . . . .", //
    ". . . . . + . . . c .", //
    ". . . . + + + . . . .", //
    ". . . . + B + . . . .", //
    ". . . . + + + . . . .", //
    ". . . . . + . . . . .", //
    ". . . . . . . . . . .", //
    ". . . . . . . . . . .", //
    ". c c c c c c . . . .", //
};

TEST_F(KnownAnswer, BrownBehindTakesAFreePieceAfterALongStretchWithoutCaptures) {
    load_picture(FREE_PIECE_LATE);
    Position position;
    ASSERT_TRUE(set_position(position, board, 1));
    const Move take = make_move(42, 20);
    ASSERT_EQ(count_captures(position, take), 1);
    // Keys of a hundred plies without a capture, each a position of its own.
    std::vector<uint64_t> earlier(100);
    std::iota(earlier.begin(), earlier.end(), 1);
    for (int level : {LEVEL_NORMAL, LEVEL_HARD}) {
        clear_searcher(*searcher_);
        EXPECT_EQ(search_best_move(*searcher_, position, earlier,
                                   {4, 0, 0, 0, level_limits(level).contempt}, stop_, nullptr,
                                   nullptr),
                  take)
            << level;
    }
}

// Easy's noise varies its replies to the same position, game after game.
TEST_F(KnownAnswer, EasyVariesItsReplies) {
    load_picture(START_POSITION);
    Position position;
    set_position(position, board, 0);
    std::set<Move> replies;
    for (int game = 0; game < 10; ++game) {
        clear_searcher(*searcher_);
        const Move move = search_best_move(*searcher_, position, {}, level_limits(LEVEL_EASY),
                                           stop_, nullptr, nullptr);
        ASSERT_TRUE(is_legal_move(position, move));
        replies.insert(move);
    }
    EXPECT_GE(replies.size(), 3u);
}

void keep_time(const SearchReport &report, void *time_ms) {
    *static_cast<int *>(time_ms) = report.time_ms;
}

// From the opening the sixth depth takes over ten times as long as the five before it, so a limit
// four times theirs, as long as they take on this machine now, falls well inside it: a search
// that finishes the depth it is in, rather than keeping to its time, answers late. The limit is
// at least 300 ms, so that a busy machine's pauses stay within the bound.
TEST_F(KnownAnswer, MovetimeIsKept) {
    load_picture(START_POSITION);
    Position position;
    set_position(position, board, 0);
    int five_depths_ms = 0;
    search_best_move(*searcher_, position, {}, {5, 0, 0, 0, 0}, stop_, keep_time, &five_depths_ms);
    const int movetime = std::max(4 * five_depths_ms, 300);
    clear_searcher(*searcher_);
    const auto start = std::chrono::steady_clock::now();
    const Move move =
        search_best_move(*searcher_, position, {}, {0, movetime, 0, 0, 0}, stop_, nullptr, nullptr);
    const auto taken = std::chrono::steady_clock::now() - start;
    EXPECT_TRUE(is_legal_move(position, move));
    EXPECT_LT(taken, std::chrono::milliseconds(movetime * 3 / 2)) << movetime << " ms given";
}

// Crowded boards from games where brown outnumbered white, taken where one more depth cost the
// search tens of times the nodes of the one before: brown round the king, able to threaten
// move after move.
const Picture CROWDED_THRONE = {
    ". . c . . c c . c . .", //
    ". c . . . . . . . . .", //
    "c . . . . . . . . . .", //
    ". . . . . c . . . . c", //
    ". . . c . c . + . . .", //
    "c . . . c B + c . c c", //
    ". . . . . c . . . . c", //
    ". . . . . . c . . . c", //
    ". . . . . . . . . . .", //
    ". . . . c . . . . . c", //
    ". . . c . c c . . . .", //
};
// Brown to move and winning: 24 pieces against five and the king, which has nowhere to go.
const Picture BROWN_WINNING = {
    ". . c . . c c . c . .", //
    ". c . . . . . . . . .", //
    "c . . . . . . . . . .", //
    ". . . . . c . . . . c", //
    ". . . . + c . . . . .", //
    "c . . . c B + . + c c", //
    ". . . c . c . . . . c", //
    ". . . . . . c . . . c", //
    ". . . . . + . + . . .", //
    ". . . . c . c . . . .", //
    ". . . c . c c c . . .", //
};
const Picture CROWDED_SCATTERED = {
    ". c c . . . . . c . .", //
    ". c . . . c . . . c .", //
    "c . . . . + . . . . c", //
    ". . . . c . . + . . .", //
    ". . . c . . . + . . c", //
    ". . . + . B c c . c c", //
    "c . . + . . . . . . .", //
    ". . . . + c . . . . .", //
    "c . . . . . . . . . c", //
    ". c . . . . . . . c .", //
    ". . c . c . . . c . .", //
};
const Picture CROWDED_BROWN = {
    ". . c . . . . . c . .", //
    ". c . . . . . . . c .", //
    "c . . c . . . . . . c", //
    ". . . . . c . . . . .", //
    "c . . . . c c + . . .", //
    ". . . . c B . . . . c", //
    "c . . . + . . + c . .", //
    ". . . + . c . . . . .", //
    "c . . . . . . . . . c", //
    ". c . . . . . c . c .", //
    ". . c . . c . . c . .", //
};

// Nodes by finished depth, counted from the start of the search.
void keep_nodes(const SearchReport &report, void *nodes) {
    (*static_cast<std::vector<uint64_t> *>(nodes))[static_cast<size_t>(report.depth)] =
        report.nodes;
}

std::vector<uint64_t> nodes_by_depth(Searcher &searcher, const Picture &picture, int brown_to_move,
                                     int depth, uint64_t budget) {
    load_picture(picture);
    Position position;
    EXPECT_TRUE(set_position(position, board, brown_to_move));
    std::vector<uint64_t> nodes(static_cast<size_t>(depth) + 1, 0);
    const std::atomic<bool> stop{false};
    search_best_move(searcher, position, {}, {depth, 0, budget, 0, 0}, stop, keep_nodes, &nodes);
    return nodes;
}

// From the opening depth 5 takes some thirty thousand nodes; a crowded board may take more, but
// not without bound.
TEST_F(KnownAnswer, CrowdedBoardsFinishDepthFiveWithinANodeBound) {
    const uint64_t bound = 1000000;
    struct Case {
        const Picture &picture;
        int brown_to_move;
    };
    for (const Case &crowded : {Case{CROWDED_THRONE, 0}, Case{BROWN_WINNING, 1},
                                Case{CROWDED_SCATTERED, 0}, Case{CROWDED_BROWN, 1}}) {
        clear_searcher(*searcher_);
        const std::vector<uint64_t> nodes =
            nodes_by_depth(*searcher_, crowded.picture, crowded.brown_to_move, 5, bound);
        EXPECT_GT(nodes[5], 0u) << "depth 5 not done within " << bound << " nodes, "
                                << crowded.brown_to_move << ", " << searcher_->nodes;
    }
}

// Where brown is winning, one more depth costs at most ten times the depth before.
TEST_F(KnownAnswer, TheNextDepthOfAWonPositionStaysWithinTenTimesTheLast) {
    const std::vector<uint64_t> nodes = nodes_by_depth(*searcher_, BROWN_WINNING, 1, 6, 20000000);
    for (int depth = 5; depth <= 6; ++depth) {
        ASSERT_GT(nodes[static_cast<size_t>(depth)], 0u) << depth;
        const uint64_t last =
            nodes[static_cast<size_t>(depth) - 1] - nodes[static_cast<size_t>(depth) - 2];
        const uint64_t next =
            nodes[static_cast<size_t>(depth)] - nodes[static_cast<size_t>(depth) - 1];
        EXPECT_LE(next, 10 * last) << "depth " << depth;
    }
}

// A budget of a few nodes runs out before the first depth is done, crowded as the board is: the
// answer is still a legal move, and no unfinished depth is reported.
const Picture CROWDED = {
    ". c . c c . . . . c .", //
    ". . c + . c . + c . c", //
    "c . . c . . c . . . .", //
    ". . . . . . c + . . .", //
    ". . . . c . . . . . .", //
    ". . . . . . . . . . .", //
    ". . + . . . . . . c .", //
    ". c c . . . . c . . .", //
    ". . . . . . c . . . .", //
    ". . . c . c B c + . +", //
    ". . . . . . . . . . .", //
};

void count_report(const SearchReport &, void *count) {
    ++*static_cast<int *>(count);
}

TEST_F(KnownAnswer, AStopInTheFirstDepthStillGivesALegalMove) {
    load_picture(CROWDED);
    Position position;
    ASSERT_TRUE(set_position(position, board, 1));
    int reports = 0;
    const Move move =
        search_best_move(*searcher_, position, {}, {1, 0, 20, 0, 0}, stop_, count_report, &reports);
    EXPECT_EQ(reports, 0) << "the first depth finished within the budget";
    EXPECT_LE(searcher_->nodes, 20u);
    EXPECT_TRUE(is_legal_move(position, move));
}

// A stop raised before the search still yields a legal move, at once.
TEST_F(KnownAnswer, StopFlagEndsTheSearchWithALegalMove) {
    stop_ = true;
    load_picture(START_POSITION);
    Position position;
    set_position(position, board, 0);
    const Move move =
        search_best_move(*searcher_, position, {}, {0, 0, 0, 0, 0}, stop_, nullptr, nullptr);
    EXPECT_TRUE(is_legal_move(position, move));
    EXPECT_LT(searcher_->nodes, 5000u);
}

} // namespace
