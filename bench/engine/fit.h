#pragma once

#include <istream>
#include <ostream>
#include <string>
#include <vector>

#include "engine/evaluation.h"

// A quiet position of a finished game, one with no capture and no open corner at hand, where the
// static score means most, and what the game gave white: 1 won, 0 lost, 1/2 unfinished.
struct FitSample {
    Position position;
    double white_points;
    int game; // its game's place in the input, from 0
};

// The games `ladder --show` printed: each game's line with its result, then its moves. False,
// with the reason on `error`, when a move is not legal where it stands.
bool read_fit_samples(std::istream &in, std::vector<FitSample> &samples, std::string &error);

// Moves each named weight, one at a time, while that brings the static scores of the side's
// view closer to the games' results through a logistic curve, pass after pass until none moves.
// Half the games fit; the other half, printed beside, shows whether the fit holds on games it
// has not seen.
void fit_weights(const std::vector<FitSample> &samples, int side,
                 const std::vector<std::string> &names, EvalWeights &weights, std::ostream &log);
