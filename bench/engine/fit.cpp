/*
 * Turns the text of finished games into scored positions, then tunes evaluation weights by
 * coordinate descent on the squared error between a logistic curve and the results. Reading
 * replays each game from the start position and keeps its quiet positions with the result and a
 * game number. That number's parity later splits the games into those fitted on and those only
 * checked. The fit alternates between moving the weights and refitting the curve's scale, and
 * edits the caller's weights in place.
 */
#include "fit.h"

#include <cmath>
#include <cstdlib>
#include <set>
#include <sstream>

#include "engine/protocol.h"

// The first plies, two of them random, tell little of how the game went.
constexpr int FIT_FIRST_PLY = 4;
// A cap only: the fit ends sooner when a whole pass moves no weight.
constexpr int FIT_PASSES_MAX = 12;
// A weight moves by an eighth of itself at first, then by halves of that down to one.
constexpr int FIT_STEP_PART = 8;
// Moves of one weight in one pass, so that each gets its turn before any goes far.
constexpr int FIT_MOVES_MAX = 6;

// Looks at the side to move alone. The squares from capture_squares sift the moves, so that
// count_captures runs only for those that land on one of them.
static bool quiet(const Position &position) {
    if (king_open_corners(position) > 0) {
        return false;
    }
    Move moves[MOVES_MAX];
    const int count = generate_moves(position, moves);
    const SquareSet may_capture = capture_squares(position);
    for (int i = 0; i < count; ++i) {
        if (contains(may_capture, move_to(moves[i])) && count_captures(position, moves[i]) > 0) {
            return false;
        }
    }
    return true;
}

// What a ladder's line for a game says white got, or -1 when it is no such line.
static double white_points_of(const std::string &line) {
    const size_t start = line.find_first_not_of(' ');
    if (start == std::string::npos || line.compare(start, 5, "game ") != 0) {
        return -1;
    }
    return line.find(": white won") != std::string::npos    ? 1
           : line.find(": brown won") != std::string::npos  ? 0
           : line.find(": unfinished") != std::string::npos ? 0.5
                                                            : -1;
}

// A result line sets the points and the next new line of moves uses them up, so moves with no
// result before them are skipped. On a refused move the samples already gathered stay in the
// vector.
bool read_fit_samples(std::istream &in, std::vector<FitSample> &samples, std::string &error) {
    static const std::string MOVES = "moves ";
    std::string line;
    double points = -1;
    int game = 0;
    std::set<std::string> seen;
    while (std::getline(in, line)) {
        if (const double got = white_points_of(line); got >= 0) {
            points = got;
            continue;
        }
        const size_t start = line.find_first_not_of(' ');
        // A series played again gives the same games: each counts once.
        if (points < 0 || start == std::string::npos ||
            line.compare(start, MOVES.size(), MOVES) != 0 ||
            !seen.insert(line.substr(start)).second) {
            continue;
        }
        std::istringstream words(line.substr(start + MOVES.size()));
        Position position;
        set_start_position(position);
        std::vector<uint64_t> earlier;
        std::string word;
        // Plies count from 1 and the position is taken after the move, so the first sample can
        // come after the fourth ply. The position that ends a game is never kept.
        for (int number = 1; words >> word && position.result == RESULT_NONE; ++number) {
            const std::string refusal = play_move(position, earlier, word, number);
            if (!refusal.empty()) {
                error = "game " + std::to_string(game + 1) + ": " + refusal;
                return false;
            }
            if (number >= FIT_FIRST_PLY && position.result == RESULT_NONE && quiet(position)) {
                samples.push_back({position, points, game});
            }
        }
        points = -1;
        ++game;
    }
    return true;
}

namespace {
struct Fit {
    const std::vector<FitSample> &samples;
    int side;
    double scale; // of the logistic curve: points expected = 1 / (1 + e^(-scale * score))
};
} // namespace

// Mean squared error, over the games of one parity: 0 to fit on, 1 to check.
static double fit_error(const Fit &fit, const EvalWeights &weights, int parity) {
    double sum = 0;
    long count = 0;
    for (const FitSample &sample : fit.samples) {
        if (sample.game % 2 != parity) {
            continue;
        }
        const int score = evaluate(sample.position, fit.side, weights);
        // The score is for the side to move, so it is turned round when brown is to move. At a
        // scale of 0.001, a score of 1000 for white expects 1 / (1 + e^-1), about 0.73 points.
        const int for_white = sample.position.side == SIDE_WHITE ? score : -score;
        const double expected = 1 / (1 + std::exp(-fit.scale * for_white));
        sum += (sample.white_points - expected) * (sample.white_points - expected);
        ++count;
    }
    // With no games of this parity the error is 0, which no change can beat, so the weights stay
    // as they are.
    return count == 0 ? 0 : sum / static_cast<double>(count);
}

// The curve's scale that fits best, by steps of 3% around the one given.
static void fit_scale(Fit &fit, const EvalWeights &weights, double low, double high) {
    double best_error = fit_error(fit, weights, 0);
    double best = fit.scale;
    // The trial scales overwrite fit.scale, as fit_error reads it there; the best is put back
    // after the loop. The given scale stays when no trial is strictly better.
    for (double scale = low; scale < high; scale *= 1.03) {
        fit.scale = scale;
        const double error = fit_error(fit, weights, 0);
        if (error < best_error) {
            best_error = error;
            best = scale;
        }
    }
    fit.scale = best;
}

static void print_pass(std::ostream &log, const Fit &fit, const std::vector<std::string> &names,
                       EvalWeights &weights, int pass) {
    log << "pass " << pass << ": error " << fit_error(fit, weights, 0) << ", unseen games "
        << fit_error(fit, weights, 1) << ";";
    for (const std::string &name : names) {
        log << " " << name << "=" << *find_eval_weight(weights, name);
    }
    log << std::endl;
}

// Each name must be a known weight, since the pointer found is used unchecked; run_fit refuses the
// others beforehand.
void fit_weights(const std::vector<FitSample> &samples, int side,
                 const std::vector<std::string> &names, EvalWeights &weights, std::ostream &log) {
    Fit fit{samples, side, 0.001};
    fit_scale(fit, weights, 0.0002, 0.02);
    print_pass(log, fit, names, weights, 0);
    for (int pass = 1; pass <= FIT_PASSES_MAX; ++pass) {
        // Measured afresh in each pass, because the scale was refitted after the last one.
        double error = fit_error(fit, weights, 0);
        bool moved = false;
        for (const std::string &name : names) {
            int &weight = *find_eval_weight(weights, name);
            // A weight of 80 starts with a step of 10, then 5, 2 and 1 as both directions fail;
            // below 16 the step is 1 from the start. It isn't worked out again after a move, so
            // six moves take 80 to 140 at most.
            int step = std::max(1, std::abs(weight) / FIT_STEP_PART);
            for (int moves = 0; moves < FIT_MOVES_MAX;) {
                const int before = weight;
                bool better = false;
                for (const int change : {step, -step}) {
                    weight = before + change;
                    // A weight below zero is given the current error, which is not less than
                    // itself, so the change is turned down without a run over the samples.
                    const double changed = weight < 0 ? error : fit_error(fit, weights, 0);
                    if (changed < error) {
                        error = changed;
                        better = true;
                        break;
                    }
                    weight = before;
                }
                if (better) {
                    ++moves;
                    moved = true;
                } else if (step == 1) {
                    break;
                } else {
                    step /= 2;
                }
            }
        }
        fit_scale(fit, weights, fit.scale / 1.5, fit.scale * 1.5);
        print_pass(log, fit, names, weights, pass);
        if (!moved) {
            break;
        }
    }
}
