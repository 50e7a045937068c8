/*
 * Computes the interval in closed form, its centre pulled towards one half when games are few.
 */
#include "won_interval.h"

#include <algorithm>
#include <cmath>

// The normal distribution's two-sided 95 in 100.
constexpr double Z_95 = 1.959964;

WonInterval won_interval(int won, int games) {
    if (games <= 0) {
        return {0, 1};
    }
    const double n = games;
    const double share = won / n;
    const double z2 = Z_95 * Z_95;
    const double centre = (share + z2 / (2 * n)) / (1 + z2 / n);
    const double half = Z_95 * std::sqrt(share * (1 - share) / n + z2 / (4 * n * n)) / (1 + z2 / n);
    // With 0 wins in 10, centre and half are both about 0.139, so rounding alone could push low
    // below 0.
    return {std::max(0.0, centre - half), std::min(1.0, centre + half)};
}
