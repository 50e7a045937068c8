#pragma once

// The sequential probability ratio test that decides whether a change of the evaluation wins.
// Games come in pairs with one opening, each player once on each side; a pair scores 0, 1/2, 1,
// 3/2 or 2 for the candidate, and the test works on these five counts (the pentanomial model),
// so that an opening that favours one side weighs as much in both games of its pair.

constexpr int PAIR_OUTCOMES = 5; // the candidate's half points in a pair: 0 to 4

struct SprtBounds {
    double lower; // at or below it H0 (no gain of elo1) is accepted
    double upper; // at or above it H1 is accepted
};

SprtBounds sprt_bounds(double alpha, double beta);

// Log-likelihood ratio of H1 (elo1) against H0 (elo0), logistic Elo, in the normal
// approximation of the generalised SPRT: N (s1 - s0) (2 m - s0 - s1) / (2 v), where m and v are
// the mean and variance of the pair scores (as fractions of 2 points) and s0, s1 the expected
// scores of the two hypotheses. Zero while the pairs have no variance.
double sprt_llr(const int pairs[PAIR_OUTCOMES], double elo0, double elo1);
