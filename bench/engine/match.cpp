// Plays the engine's levels against each other and against a simple searcher, and a changed
// evaluation against the game's.
// Not installed: it measures strength for the developers. Every game runs at a node budget, so
// that a series is the same on a busy machine and can be repeated.
//
//   stenvarda-match ladder [--games N] [--first G] [--scale S] [--show] [--side SIDE] [--jobs J]
//                          [--set NAME=VALUE ...] [PLAYER:OPPONENT ...]
//
// Plays each pairing from both sides, or from the player's SIDE (white or brown) alone, N games a
// side (4 by default), and prints a line per game and a Markdown table: player, side, opponent,
// games, won, lost, unfinished, the share of games won with 95 in 100 certainty (the Wilson
// interval: 9 of 10 is 60-98%), average plies.
// Players are the levels `easy`, `normal` and `hard`, and `simple2` and `simple3`, the simple
// searcher of src/sparring at depth 2 and 3, with rules of its own; `hardx4` is hard at four times
// its nodes a move, to see how far more search alone would carry it. Without pairings it plays
// those that the levels' goals speak of. Game G (1 by default) is the first, so that a series can
// go on where another ended. `--set` changes a weight of every level's evaluation,
// so that a change can be measured on the whole ladder before it goes into the game.
//
//   stenvarda-match sprt [--level L] [--scale S] [--nodes N] [--elo0 E] [--elo1 E]
//                        [--alpha A] [--beta B] [--pairs P] [--first G] [--jobs J]
//                        [--base NAME=VALUE ...] NAME=VALUE ...
//
// The candidate, the base's evaluation weights with each NAME set to VALUE (names as in
// EvalWeights), plays the base at level L (normal by default) in pairs of games with the same
// opening, once on each side. The base has the game's weights, each `--base` changing one, so
// that a change already accepted but not yet in the game can be built on. After each pair it prints
// the log-likelihood ratio of H1, that the candidate is elo1 (30) stronger, against H0, that it is
// elo0 (0), and stops with "accept H1" or "accept H0" when the ratio leaves the bounds that alpha
// and beta (0.05 each) give, or "no decision" after P pairs (200). The test counts the pairs by the
// candidate's points in them (0, 1/2, 1, 3/2, 2: the pentanomial model); an unfinished game is a
// draw, and one pair of each kind is added to the counts as a prior, so that a short run of like
// pairs decides nothing.
//
// `--scale S` plays a level at the nodes its time gives on one idle core, divided by S (1 by
// default); `--nodes N` gives the budget of every move at once. A game still going after 400
// plies is unfinished; its first two plies are played at random from the game's number, so that
// games differ and a pair or both sides of a ladder share their openings. `--show` prints each
// game's last board and its moves, which `position startpos moves …` takes to go over it.
// `--jobs J` plays J games at once, each on a thread with tables of its own (1 by default): the
// same games, printed in the same order, in less time.
//
//   stenvarda-match fit [--side SIDE] [--base NAME=VALUE ...] NAME ... < GAMES
//
// Reads games as `ladder --show` prints them and fits the named weights of SIDE's view (white
// by default) to their results, pass by pass, printing the weights after each: a way to find a
// change worth measuring, not a measure of one.
//
//   stenvarda-match ladder --scale 4 --games 6 --jobs 2
//   stenvarda-match sprt --level normal --scale 4 corner_guard=30 ring_room=5
//   stenvarda-match fit white_corner_held white_corner_beside < games.txt

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/position.h"
#include "engine/protocol.h"
#include "engine/search.h"
#include "fit.h"
#include "sparring/sparring.h"
#include "sprt.h"
#include "won_interval.h"

namespace {

constexpr int PLY_LIMIT = 400;   // a game still going then is unfinished
constexpr int OPENING_PLIES = 2; // random first moves, so that games differ
// Nodes the levels search per second on one core, for turning times into budgets: somewhat
// under the least that bench_engine counts (1.7 to 3.2 M a second over its boards, with every
// other core busy), so that a level in the game searches no fewer.
constexpr uint64_t NODES_PER_SECOND = 1600000;

struct Player {
    std::string name;
    int level;
    EvalWeights weights;
    int simple_depth; // the simple searcher's, in place of the engine's level
    int budget_times; // the level's nodes a move, multiplied
};

struct Settings {
    int scale = 1;
    uint64_t nodes = 0; // every move's budget, when given
    bool show = false;
    int side = -1; // the player's only side in a ladder, or -1 for both
    int jobs = 1;  // games played at once, each on a thread of its own
};

struct GameResult {
    int winner; // SIDE_WHITE, SIDE_BROWN or -1 when unfinished
    int plies;
};

SearchLimits player_limits(const Player &player, const Settings &settings) {
    SearchLimits limits = level_limits(player.level);
    if (settings.nodes != 0) {
        limits.nodes = settings.nodes;
        limits.movetime_ms = 0;
    } else if (limits.movetime_ms != 0) {
        limits.nodes = NODES_PER_SECOND * static_cast<uint64_t>(limits.movetime_ms) / 1000 /
                       static_cast<uint64_t>(settings.scale);
        limits.movetime_ms = 0;
    }
    limits.nodes *= static_cast<uint64_t>(player.budget_times);
    return limits;
}

void add_board(std::string &text, const Position &position) {
    static const char LETTERS[] = ".bwk";
    for (int row = 0; row < BOARD_SIDE; ++row) {
        text += "    ";
        for (int column = 0; column < BOARD_SIDE; ++column) {
            text += LETTERS[position.stone[row * BOARD_SIDE + column]];
        }
        text += '\n';
    }
}

Move simple_move(const Position &position, int depth, uint64_t &random_state) {
    static const char PIECES[] = {SPAR_EMPTY, SPAR_BROWN, SPAR_WHITE, SPAR_KING};
    SparBoard board;
    for (int square = 0; square < SQUARE_COUNT; ++square) {
        board.piece[square / BOARD_SIDE][square % BOARD_SIDE] = PIECES[position.stone[square]];
    }
    board.mover = position.side == SIDE_WHITE ? SPAR_WHITE : SPAR_BROWN;
    board.winner = SPAR_EMPTY;
    const SparMove move = spar_choose(board, depth, random_state);
    return make_move(move.from_row * BOARD_SIDE + move.from_column,
                     move.to_row * BOARD_SIDE + move.to_column);
}

const char *side_name(int side) {
    return side == SIDE_WHITE ? "white" : "brown";
}

// Game number `game` between the two players, its line and board in `text`; the searchers are
// one per side, so that neither learns from the other's table. `stop` ends it early, for nothing.
GameResult play_game(const Player *const players[2], int game, const Settings &settings,
                     Searcher searchers[2], const std::atomic<bool> &stop, std::string &text) {
    std::mt19937 random(1000u * static_cast<unsigned>(game) + 17u);
    SearchLimits limits[2];
    uint64_t simple_random[2];
    for (int side = SIDE_WHITE; side <= SIDE_BROWN; ++side) {
        simple_random[side] = (uint64_t{random()} << 32) | random();
        clear_searcher(searchers[side]);
        searchers[side].weights = players[side]->weights;
        // Easy's noise comes from the searcher: the same game number plays the same game.
        searchers[side].seed = 0x9e3779b97f4a7c15ull ^ random();
        limits[side] = player_limits(*players[side], settings);
    }
    Position position;
    set_start_position(position);
    std::vector<uint64_t> earlier;
    std::string moves_played;
    int ply = 0;
    for (; ply < PLY_LIMIT && position.result == RESULT_NONE && !stop; ++ply) {
        Move moves[MOVES_MAX];
        const int count = generate_moves(position, moves);
        if (count == 0) {
            break;
        }
        const Player &player = *players[position.side];
        const Move move =
            ply < OPENING_PLIES ? moves[random() % static_cast<unsigned>(count)]
            : player.simple_depth > 0
                ? simple_move(position, player.simple_depth, simple_random[position.side])
                : search_best_move(searchers[position.side], position, earlier,
                                   limits[position.side], stop, nullptr, nullptr);
        // The referee: a player that breaks the rules makes the whole series worthless.
        if (!is_legal_move(position, move)) {
            std::fprintf(stderr,
                         "stenvarda-match: game %d, ply %d: %s played %d-%d, no legal move\n", game,
                         ply + 1, player.name.c_str(), move_from(move), move_to(move));
            std::exit(1);
        }
        earlier.push_back(position.key);
        moves_played += ' ' + move_name(move);
        Undo undo;
        make_move(position, move, undo);
        if (undo.captured_count > 0) {
            earlier.clear();
        }
    }
    const int winner = position.result == RESULT_WHITE_WINS   ? SIDE_WHITE
                       : position.result == RESULT_BROWN_WINS ? SIDE_BROWN
                                                              : -1;
    char line[160];
    std::snprintf(line, sizeof line, "  game %d: %s (white) vs %s (brown): %s after %d plies\n",
                  game, players[SIDE_WHITE]->name.c_str(), players[SIDE_BROWN]->name.c_str(),
                  winner == SIDE_WHITE   ? "white won"
                  : winner == SIDE_BROWN ? "brown won"
                  : ply < PLY_LIMIT      ? "unfinished, the side to move stuck,"
                                         : "unfinished",
                  ply);
    text = line;
    if (settings.show) {
        add_board(text, position);
        text += "    moves" + moves_played + '\n';
    }
    return {winner, ply};
}

// One game of a series: who plays which side, and its number.
struct GameOrder {
    const Player *players[2];
    int game;
};

using ResultFunction = std::function<bool(size_t index, const GameResult &result)>;

// Plays the games on `jobs` threads, each with searchers of its own, and hands them on in their
// order, each printed first, as if played one after another; `take` returns false to end the
// series, when the games still being played are dropped. The same games give the same results
// on any number of threads, as every game is played at a node budget.
void play_series(const std::vector<GameOrder> &orders, const Settings &settings,
                 const ResultFunction &take) {
    struct Played {
        bool done = false;
        GameResult result{};
        std::string text;
    };
    std::vector<Played> played(orders.size());
    std::mutex mutex;
    std::condition_variable finished;
    std::atomic<size_t> next{0};
    std::atomic<bool> ended{false};
    auto worker = [&]() {
        const auto searchers = std::make_unique<Searcher[]>(2);
        init_searcher(searchers[0], TABLE_BITS_PLAY);
        init_searcher(searchers[1], TABLE_BITS_PLAY);
        for (size_t index; !ended && (index = next++) < orders.size();) {
            std::string text;
            const GameResult result = play_game(orders[index].players, orders[index].game, settings,
                                                searchers.get(), ended, text);
            const std::lock_guard<std::mutex> lock(mutex);
            played[index] = {true, result, std::move(text)};
            finished.notify_one();
        }
    };
    std::vector<std::thread> threads;
    const size_t jobs = std::min(static_cast<size_t>(settings.jobs), orders.size());
    for (size_t job = 0; job < jobs; ++job) {
        threads.emplace_back(worker);
    }
    for (size_t index = 0; index < orders.size(); ++index) {
        std::unique_lock<std::mutex> lock(mutex);
        finished.wait(lock, [&] { return played[index].done; });
        const Played game = std::move(played[index]);
        lock.unlock();
        std::fputs(game.text.c_str(), stdout);
        std::fflush(stdout);
        if (!take(index, game.result)) {
            ended = true;
            break;
        }
    }
    for (std::thread &thread : threads) {
        thread.join();
    }
}

const char *level_name(int level) {
    static const char *const NAMES[] = {"easy", "normal", "hard"};
    return NAMES[level];
}

bool level_by_name(const std::string &name, int &level) {
    for (int known = LEVEL_EASY; known <= LEVEL_HARD; ++known) {
        if (name == level_name(known)) {
            level = known;
            return true;
        }
    }
    return false;
}

// The whole of the text, a whole number.
bool whole_number(const char *text, long &value) {
    char *end = nullptr;
    value = std::strtol(text, &end, 10);
    return end != text && *end == '\0';
}

// A level, or a level with "xK" after it for K times its budget, or a simple searcher.
bool player_by_name(const std::string &name, const EvalWeights &weights, Player &player) {
    player = Player{name, 0, weights, 0, 1};
    if (name == "simple2" || name == "simple3") {
        player.simple_depth = name.back() - '0';
        return true;
    }
    const size_t times = name.find('x');
    if (times != std::string::npos) {
        long budget_times = 0;
        if (!whole_number(name.c_str() + times + 1, budget_times) || budget_times < 1 ||
            budget_times > 64) {
            return false;
        }
        player.budget_times = static_cast<int>(budget_times);
    }
    return level_by_name(name.substr(0, times), player.level);
}

[[noreturn]] void refuse(const std::string &why) {
    std::fprintf(stderr, "stenvarda-match: %s\n", why.c_str());
    std::exit(2);
}

int run_ladder(const std::vector<std::string> &pairings, const EvalWeights &weights, int games,
               int first, const Settings &settings) {
    struct Row {
        Player player;
        Player opponent;
        int side;
        int won = 0;
        int lost = 0;
        long plies = 0;
    };
    std::vector<Row> rows;
    for (const std::string &pairing : pairings) {
        const size_t colon = pairing.find(':');
        Player player;
        Player opponent;
        if (colon == std::string::npos ||
            !player_by_name(pairing.substr(0, colon), weights, player) ||
            !player_by_name(pairing.substr(colon + 1), weights, opponent)) {
            refuse("not a pairing of known players: " + pairing);
        }
        for (int side = SIDE_WHITE; side <= SIDE_BROWN; ++side) {
            if (settings.side < 0 || side == settings.side) {
                rows.push_back({player, opponent, side});
            }
        }
    }
    std::vector<GameOrder> orders;
    for (const Row &row : rows) {
        for (int game = first; game < first + games; ++game) {
            GameOrder order{{}, game};
            order.players[row.side] = &row.player;
            order.players[row.side ^ 1] = &row.opponent;
            orders.push_back(order);
        }
    }
    std::vector<std::string> lines;
    play_series(orders, settings, [&](size_t index, const GameResult &result) {
        Row &row = rows[index / static_cast<size_t>(games)];
        row.won += result.winner == row.side;
        row.lost += result.winner == (row.side ^ 1);
        row.plies += result.plies;
        if (index % static_cast<size_t>(games) + 1 == static_cast<size_t>(games)) {
            const WonInterval interval = won_interval(row.won, games);
            char line[200];
            std::snprintf(line, sizeof line,
                          "| %s | %s | %s | %d | %d | %d | %d | %.0f-%.0f%% | %.1f |",
                          row.player.name.c_str(), side_name(row.side), row.opponent.name.c_str(),
                          games, row.won, row.lost, games - row.won - row.lost, 100 * interval.low,
                          100 * interval.high, double(row.plies) / games);
            lines.push_back(line);
            std::printf("%s\n", line);
            std::fflush(stdout);
        }
        return true;
    });
    std::printf("\n| player | side | opponent | games | won | lost | unfinished | won, 95%% sure "
                "| average plies |\n|---|---|---|---|---|---|---|---|---|\n");
    for (const std::string &line : lines) {
        std::printf("%s\n", line.c_str());
    }
    return 0;
}

struct SprtSettings {
    double elo0 = 0;
    double elo1 = 30;
    double alpha = 0.05;
    double beta = 0.05;
    int pairs = 200;
};

int run_sprt(const Player &candidate, const Player &base, const SprtSettings &test, int first,
             const Settings &settings) {
    const SprtBounds bounds = sprt_bounds(test.alpha, test.beta);
    std::printf("SPRT of the candidate against the game's weights at %s: elo0 %g, elo1 %g, "
                "alpha %g, beta %g, pentanomial, at most %d pairs\n",
                level_name(base.level), test.elo0, test.elo1, test.alpha, test.beta, test.pairs);
    // A pair's two games, one after the other: the candidate white, then brown.
    std::vector<GameOrder> orders;
    for (int pair = 0; pair < test.pairs; ++pair) {
        orders.push_back({{&candidate, &base}, first + pair});
        orders.push_back({{&base, &candidate}, first + pair});
    }
    // The prior: one pair of each kind.
    int counts[PAIR_OUTCOMES] = {1, 1, 1, 1, 1};
    int candidate_half_points = 0;
    int half_points = 0;
    bool decided = false;
    play_series(orders, settings, [&](size_t index, const GameResult &result) {
        const int candidate_side = index % 2 == 0 ? SIDE_WHITE : SIDE_BROWN;
        half_points += result.winner < 0 ? 1 : result.winner == candidate_side ? 2 : 0;
        if (candidate_side == SIDE_WHITE) {
            return true;
        }
        const int pair = static_cast<int>(index / 2);
        ++counts[half_points];
        candidate_half_points += half_points;
        const double llr = sprt_llr(counts, test.elo0, test.elo1);
        std::printf("pair %d: candidate %.1f of 2; pairs by points 0 0.5 1 1.5 2: %d %d %d %d %d; "
                    "score %.1f%%; LLR %.3f (%.3f, %.3f)\n",
                    pair + 1, half_points / 2.0, counts[0] - 1, counts[1] - 1, counts[2] - 1,
                    counts[3] - 1, counts[4] - 1, 25.0 * candidate_half_points / (pair + 1), llr,
                    bounds.lower, bounds.upper);
        half_points = 0;
        if (llr >= bounds.upper || llr <= bounds.lower) {
            std::printf("%s after %d pairs\n", llr >= bounds.upper ? "accept H1" : "accept H0",
                        pair + 1);
            decided = true;
        }
        std::fflush(stdout);
        return !decided;
    });
    if (!decided) {
        std::printf("no decision after %d pairs\n", test.pairs);
    }
    return 0;
}

void set_weight(EvalWeights &weights, const std::string &word) {
    const size_t equals = word.find('=');
    long value = 0;
    if (equals == std::string::npos || !whole_number(word.c_str() + equals + 1, value) ||
        !set_eval_weight(weights, word.substr(0, equals), static_cast<int>(value))) {
        refuse("not a known weight set to a whole number: " + word);
    }
}

int run_fit(const std::vector<std::string> &names, EvalWeights weights, int side) {
    for (const std::string &name : names) {
        if (find_eval_weight(weights, name) == nullptr) {
            refuse("no weight " + name);
        }
    }
    std::vector<FitSample> samples;
    std::string error;
    if (!read_fit_samples(std::cin, samples, error)) {
        refuse(error);
    }
    if (samples.empty()) {
        refuse("no games with their moves on the input: ladder --show prints them");
    }
    std::cout << samples.size() << " quiet positions" << std::endl;
    fit_weights(samples, side < 0 ? SIDE_WHITE : side, names, weights, std::cout);
    return 0;
}

double number_argument(int argc, char **argv, int &index) {
    if (index + 1 >= argc) {
        refuse(std::string("no value after ") + argv[index]);
    }
    char *end = nullptr;
    const char *text = argv[++index];
    const double value = std::strtod(text, &end);
    if (end == text || *end != '\0') {
        refuse(std::string("not a number: ") + text);
    }
    return value;
}

} // namespace

int main(int argc, char **argv) {
    const std::string command = argc < 2 ? "" : argv[1];
    if (command != "ladder" && command != "sprt" && command != "fit") {
        refuse("usage: stenvarda-match ladder|sprt|fit [options], as match.cpp's head tells");
    }
    const bool ladder = command == "ladder";
    Settings settings;
    SprtSettings test;
    int games = 4;
    int first = 1;
    std::string level = "normal";
    std::vector<std::string> words;
    std::vector<std::string> base_words;
    for (int index = 2; index < argc; ++index) {
        const std::string option = argv[index];
        if (option == "--show") {
            settings.show = true;
        } else if (option == "--games") {
            games = static_cast<int>(number_argument(argc, argv, index));
        } else if (option == "--first") {
            first = static_cast<int>(number_argument(argc, argv, index));
        } else if (option == "--scale") {
            settings.scale = static_cast<int>(number_argument(argc, argv, index));
        } else if (option == "--jobs") {
            settings.jobs = static_cast<int>(number_argument(argc, argv, index));
        } else if (option == "--nodes") {
            settings.nodes = static_cast<uint64_t>(number_argument(argc, argv, index));
        } else if (option == "--elo0") {
            test.elo0 = number_argument(argc, argv, index);
        } else if (option == "--elo1") {
            test.elo1 = number_argument(argc, argv, index);
        } else if (option == "--alpha") {
            test.alpha = number_argument(argc, argv, index);
        } else if (option == "--beta") {
            test.beta = number_argument(argc, argv, index);
        } else if (option == "--pairs") {
            test.pairs = static_cast<int>(number_argument(argc, argv, index));
        } else if (option == "--side" && command != "sprt" && index + 1 < argc) {
            const std::string side = argv[++index];
            if (side != side_name(SIDE_WHITE) && side != side_name(SIDE_BROWN)) {
                refuse("no side " + side + ": white or brown");
            }
            settings.side = side == side_name(SIDE_WHITE) ? SIDE_WHITE : SIDE_BROWN;
        } else if (option == "--level" && index + 1 < argc) {
            level = argv[++index];
        } else if (option == (ladder ? "--set" : "--base") && index + 1 < argc) {
            base_words.push_back(argv[++index]);
        } else if (option.rfind("--", 0) == 0) {
            refuse("unknown option " + option);
        } else {
            words.push_back(option);
        }
    }
    if (settings.scale < 1 || settings.jobs < 1 || games < 0 || test.pairs < 1 ||
        !(test.alpha > 0 && test.alpha < 1) || !(test.beta > 0 && test.beta < 1) ||
        test.elo1 <= test.elo0) {
        refuse(
            "a scale or jobs below 1, a negative count, alpha or beta outside (0, 1), or elo1 not "
            "above elo0");
    }
    init_position_tables();

    EvalWeights base_weights;
    for (const std::string &word : base_words) {
        set_weight(base_weights, word);
    }
    if (command == "fit") {
        return run_fit(words, base_weights, settings.side);
    }
    if (ladder) {
        if (words.empty()) {
            words = {"normal:simple3", "normal:simple2", "easy:simple2",
                     "hard:normal",    "normal:easy",    "hard:easy"};
        }
        return run_ladder(words, base_weights, games, first, settings);
    }
    Player base{"base", 0, base_weights, 0, 1};
    if (!level_by_name(level, base.level)) {
        refuse("no level " + level);
    }
    Player candidate = base;
    candidate.name = "candidate";
    for (const std::string &word : words) {
        set_weight(candidate.weights, word);
    }
    return run_sprt(candidate, base, test, first, settings);
}
