#include <gtest/gtest.h>

#include "won_interval.h"

// The Wilson score interval at 95 in 100, z = 1.96: its ends for a clean sweep either way are
// n / (n + z^2) and z^2 / (n + z^2); 9 of 10 is the textbook's 0.596 to 0.982.

namespace {

TEST(WonInterval, WilsonEndsAtNinetyFivePercent) {
    struct Case {
        int won;
        int games;
        double low;
        double high;
    };
    const Case cases[] = {
        {9, 10, 0.5958, 0.9821},
        {0, 10, 0.0, 0.2775},  // 3.8415 / 13.8415
        {10, 10, 0.7225, 1.0}, // 10 / 13.8415
        {5, 10, 0.2366, 0.7634},
    };
    for (const Case &c : cases) {
        const WonInterval interval = won_interval(c.won, c.games);
        EXPECT_NEAR(interval.low, c.low, 1e-4) << c.won << " of " << c.games;
        EXPECT_NEAR(interval.high, c.high, 1e-4) << c.won << " of " << c.games;
    }
}

TEST(WonInterval, MoreGamesNarrowIt) {
    const WonInterval ten = won_interval(9, 10);
    const WonInterval forty = won_interval(36, 40);
    EXPECT_GT(forty.low, ten.low);
    EXPECT_LT(forty.high, ten.high);
    const WonInterval none = won_interval(0, 0);
    EXPECT_EQ(none.low, 0);
    EXPECT_EQ(none.high, 1);
}

} // namespace
