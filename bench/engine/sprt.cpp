/*
 * Turns error rates into stopping bounds, and pair counts into the log-likelihood ratio to hold
 * against them.
 */
#include "sprt.h"

#include <cmath>

SprtBounds sprt_bounds(double alpha, double beta) {
    // Alpha and beta of 0.05 give about -2.94 and 2.94.
    return {std::log(beta / (1 - alpha)), std::log((1 - beta) / alpha)};
}

static double expected_score(double elo) {
    return 1 / (1 + std::pow(10.0, -elo / 400));
}

double sprt_llr(const int pairs[PAIR_OUTCOMES], double elo0, double elo1) {
    double count = 0;
    double sum = 0;
    for (int half_points = 0; half_points < PAIR_OUTCOMES; ++half_points) {
        count += pairs[half_points];
        // Four half points make 1, the same scale as expected_score.
        sum += pairs[half_points] * (half_points / 4.0);
    }
    if (count == 0) {
        return 0;
    }
    const double mean = sum / count;
    double variance = 0;
    for (int half_points = 0; half_points < PAIR_OUTCOMES; ++half_points) {
        const double away = half_points / 4.0 - mean;
        variance += pairs[half_points] * away * away;
    }
    variance /= count;
    if (variance <= 0) {
        return 0;
    }
    const double s0 = expected_score(elo0);
    const double s1 = expected_score(elo1);
    // Positive once the mean passes the midpoint of s0 and s1, about 0.5215 for elo 0 and 30.
    return count * (s1 - s0) * (2 * mean - s0 - s1) / (2 * variance);
}
