#include <cmath>

#include <gtest/gtest.h>

#include "sprt.h"

// The match tool's test of a change, worked out by hand from its formula:
// LLR = N (s1 - s0) (2 m - s0 - s1) / (2 v), m and v the mean and variance of the pair scores.

namespace {

// Ten pairs: one lost both games, two drew one half, three split, three won one and a half, one
// won both. Pair scores 0, 1/4, 1/2, 3/4, 1: m = 5.25 / 10 = 0.525, and
// v = (0.525^2 + 2 * 0.275^2 + 3 * 0.025^2 + 3 * 0.225^2 + 0.475^2) / 10 = 0.080625.
constexpr int TEN_PAIRS[PAIR_OUTCOMES] = {1, 2, 3, 3, 1};
// 10^(elo / 400) = 3: an expected score of 3/4, and -ELO_3_TO_1 one of 1/4.
const double ELO_3_TO_1 = 400 * std::log10(3.0);

TEST(Sprt, LogLikelihoodRatioFromPairCounts) {
    // s0 = 1/2, s1 = 3/4: 10 * 0.25 * (1.05 - 1.25) / 0.16125 = -3.10078
    EXPECT_NEAR(sprt_llr(TEN_PAIRS, 0, ELO_3_TO_1), -3.10078, 1e-4);
    // s0 = 1/4, s1 = 3/4: 10 * 0.5 * (1.05 - 1) / 0.16125 = 1.55039
    EXPECT_NEAR(sprt_llr(TEN_PAIRS, -ELO_3_TO_1, ELO_3_TO_1), 1.55039, 1e-4);
    // The same pairs seen by the other player: the mean mirrors about 1/2, and so does the sign.
    const int mirrored[PAIR_OUTCOMES] = {1, 3, 3, 2, 1};
    EXPECT_NEAR(sprt_llr(mirrored, -ELO_3_TO_1, ELO_3_TO_1), -1.55039, 1e-4);
}

TEST(Sprt, NoPairsOrNoVarianceDecideNothing) {
    const int none[PAIR_OUTCOMES] = {0, 0, 0, 0, 0};
    const int all_split[PAIR_OUTCOMES] = {0, 0, 12, 0, 0};
    EXPECT_EQ(sprt_llr(none, 0, 30), 0);
    EXPECT_EQ(sprt_llr(all_split, 0, 30), 0);
}

TEST(Sprt, BoundsFromAlphaAndBeta) {
    // ln(0.05 / 0.95) and ln(0.95 / 0.05)
    const SprtBounds even = sprt_bounds(0.05, 0.05);
    EXPECT_NEAR(even.lower, -2.94444, 1e-4);
    EXPECT_NEAR(even.upper, 2.94444, 1e-4);
    // ln(0.1 / 0.99) and ln(0.9 / 0.01)
    const SprtBounds uneven = sprt_bounds(0.01, 0.1);
    EXPECT_NEAR(uneven.lower, -2.29253, 1e-4);
    EXPECT_NEAR(uneven.upper, 4.49981, 1e-4);
}

} // namespace
