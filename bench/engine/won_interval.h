#pragma once

// How sure a series of games makes its share of wins: ten games say little, and the ladder's
// table shows how little.

struct WonInterval {
    double low; // shares of the games, 0 to 1
    double high;
};

// The Wilson score interval at 95 in 100 of `won` wins in `games`; all of 0 to 1 with no games.
WonInterval won_interval(int won, int games);
