#include <gtest/gtest.h>

#include <sstream>

#include "fit.h"
#include "rules/board.h"

// The fit reads games as the ladder prints them and moves weights toward what the games say.

namespace {

class Fitting : public testing::Test {
  protected:
    void SetUp() override { init_position_tables(); }
};

TEST_F(Fitting, ReadsEachGameOnceWithItsResult) {
    // The first moves of a game the ladder played: nothing taken, most of them quiet.
    const std::string moves = "    moves h6-h3 h11-h6 g5-i5 h6-h8 f4-h4 g11-g8 i5-i9 h8-h9\n";
    std::istringstream games(
        "  game 1: hard (white) vs normal (brown): white won after 8 plies\n"
        "    ..........\n" +
        moves + "  game 2: hard (white) vs normal (brown): unfinished after 400 plies\n" + moves +
        "  game 3: normal (white) vs hard (brown): brown won after 2 plies\n"
        "    moves e7-e10 d1-c1\n");
    std::vector<FitSample> samples;
    std::string error;
    ASSERT_TRUE(read_fit_samples(games, samples, error)) << error;
    // Plies 4 to 8 of the first game: the second repeats it, the third ends before.
    ASSERT_FALSE(samples.empty());
    EXPECT_LE(samples.size(), 5u);
    for (const FitSample &sample : samples) {
        EXPECT_EQ(sample.white_points, 1.0);
        EXPECT_EQ(sample.game, 0);
    }
}

TEST_F(Fitting, RefusesAMoveThatIsNotLegal) {
    std::istringstream games("  game 7: hard (white) vs normal (brown): white won after 3 plies\n"
                             "    moves e7-e10 e7-e9\n");
    std::vector<FitSample> samples;
    std::string error;
    EXPECT_FALSE(read_fit_samples(games, samples, error));
    EXPECT_NE(error.find("game 1"), std::string::npos) << error;
    EXPECT_NE(error.find("move 2"), std::string::npos) << error;
}

// Won games a brown piece up and lost ones a white piece down: the material weights grow, and a
// weight none of them shows stays.
TEST_F(Fitting, AWeightThatTellsWonFromLostGrows) {
    Position start;
    set_start_position(start);
    std::vector<FitSample> samples;
    for (int game = 0; game < 4; game += 2) {
        for (int square = 0; square < SQUARE_COUNT; ++square) {
            const uint8_t stone = start.stone[square];
            if (stone != STONE_BROWN && stone != STONE_WHITE) {
                continue;
            }
            int pieces[SQUARE_COUNT] = {};
            for (int other = 0; other < SQUARE_COUNT; ++other) {
                static const int CODES[] = {PIECE_NONE, PIECE_BROWN, PIECE_WHITE, PIECE_KING};
                pieces[other] = other == square ? PIECE_NONE : CODES[start.stone[other]];
            }
            Position position;
            ASSERT_TRUE(set_position(position, pieces, 0));
            samples.push_back({position, stone == STONE_BROWN ? 1.0 : 0.0, game});
        }
    }
    EvalWeights weights;
    std::ostringstream log;
    fit_weights(samples, SIDE_WHITE, {"white_brown", "white_own", "encircled"}, weights, log);
    const EvalWeights game;
    EXPECT_GT(weights.white_brown, game.white_brown) << log.str();
    EXPECT_GT(weights.white_own, game.white_own) << log.str();
    EXPECT_EQ(weights.encircled, game.encircled);
}

} // namespace
