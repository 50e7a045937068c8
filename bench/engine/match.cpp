// Plays the engine's levels against each other and against a simple searcher, and a changed
// evaluation against the game's.
// Not installed: it measures strength for the developers. Every game runs at a node budget, so
// that a series is the same on a busy machine and can be repeated.
//
//   stenvarda-match ladder [--games N] [--first G] [--scale S] [--show] [--side SIDE]
//                          [--set NAME=VALUE ...] [PLAYER:OPPONENT ...]
//
// Plays each pairing from both sides, or from the player's SIDE (white or brown) alone, N games a
// side (4 by default), and prints a line per game and a Markdown table: player, side, opponent,
// games, won, lost, unfinished, average plies.
// Players are the levels `easy`, `normal` and `hard`, and `simple2` and `simple3`, the simple
// searcher of src/sparring at depth 2 and 3, with rules of its own. Without pairings it plays
// those that the levels' goals speak of. Game G (1 by default) is the first: a series split over
// several processes gives each its own G. `--set` changes a weight of every level's evaluation,
// so that a change can be measured on the whole ladder before it goes into the game.
//
//   stenvarda-match sprt [--level L] [--scale S] [--nodes N] [--elo0 E] [--elo1 E]
//                        [--alpha A] [--beta B] [--pairs P] [--first G]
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
//
//   stenvarda-match ladder --scale 4 --games 6
//   stenvarda-match sprt --level normal --scale 4 corner_guard=30 ring_room=5

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/position.h"
#include "engine/protocol.h"
#include "engine/search.h"
#include "sparring/sparring.h"
#include "sprt.h"

namespace {

constexpr int PLY_LIMIT = 400;   // a game still going then is unfinished
constexpr int OPENING_PLIES = 2; // random first moves, so that games differ
// Nodes the levels search per second on one idle core here, for turning times into budgets.
constexpr uint64_t NODES_PER_SECOND = 1500000;

struct Player {
    std::string name;
    int level;
    EvalWeights weights;
    int simple_depth; // the simple searcher's, in place of the engine's level
};

struct Settings {
    int scale = 1;
    uint64_t nodes = 0; // every move's budget, when given
    bool show = false;
    int side = -1; // the player's only side in a ladder, or -1 for both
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
    return limits;
}

void print_board(const Position &position) {
    static const char LETTERS[] = ".bwk";
    for (int row = 0; row < BOARD_SIDE; ++row) {
        std::printf("    ");
        for (int column = 0; column < BOARD_SIDE; ++column) {
            std::putchar(LETTERS[position.stone[row * BOARD_SIDE + column]]);
        }
        std::putchar('\n');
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

// Game number `game` between the two players; the searchers are one per side, so that neither
// learns from the other's table.
GameResult play_game(const Player *players[2], int game, const Settings &settings,
                     Searcher searchers[2]) {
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
    const std::atomic<bool> stop{false};
    int ply = 0;
    for (; ply < PLY_LIMIT && position.result == RESULT_NONE; ++ply) {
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
    std::printf("  game %d: %s (white) vs %s (brown): %s after %d plies\n", game,
                players[SIDE_WHITE]->name.c_str(), players[SIDE_BROWN]->name.c_str(),
                winner == SIDE_WHITE   ? "white won"
                : winner == SIDE_BROWN ? "brown won"
                : ply < PLY_LIMIT      ? "unfinished, the side to move stuck,"
                                       : "unfinished",
                ply);
    if (settings.show) {
        print_board(position);
        std::printf("    moves%s\n", moves_played.c_str());
    }
    std::fflush(stdout);
    return {winner, ply};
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

bool player_by_name(const std::string &name, const EvalWeights &weights, Player &player) {
    player = Player{name, 0, weights, 0};
    if (name == "simple2" || name == "simple3") {
        player.simple_depth = name.back() - '0';
        return true;
    }
    return level_by_name(name, player.level);
}

[[noreturn]] void refuse(const std::string &why) {
    std::fprintf(stderr, "stenvarda-match: %s\n", why.c_str());
    std::exit(2);
}

int run_ladder(const std::vector<std::string> &pairings, const EvalWeights &weights, int games,
               int first, const Settings &settings, Searcher searchers[2]) {
    std::vector<std::string> rows;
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
            if (settings.side >= 0 && side != settings.side) {
                continue;
            }
            const Player *players[2];
            players[side] = &player;
            players[side ^ 1] = &opponent;
            int won = 0;
            int lost = 0;
            long plies = 0;
            for (int game = first; game < first + games; ++game) {
                const GameResult result = play_game(players, game, settings, searchers);
                won += result.winner == side;
                lost += result.winner == (side ^ 1);
                plies += result.plies;
            }
            char row[160];
            std::snprintf(row, sizeof row, "| %s | %s | %s | %d | %d | %d | %d | %.1f |",
                          player.name.c_str(), side_name(side), opponent.name.c_str(), games, won,
                          lost, games - won - lost, games > 0 ? double(plies) / games : 0.0);
            rows.push_back(row);
            std::printf("%s\n", row);
            std::fflush(stdout);
        }
    }
    std::printf("\n| player | side | opponent | games | won | lost | unfinished | average plies "
                "|\n|---|---|---|---|---|---|---|---|\n");
    for (const std::string &row : rows) {
        std::printf("%s\n", row.c_str());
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
             const Settings &settings, Searcher searchers[2]) {
    const SprtBounds bounds = sprt_bounds(test.alpha, test.beta);
    std::printf("SPRT of the candidate against the game's weights at %s: elo0 %g, elo1 %g, "
                "alpha %g, beta %g, pentanomial, at most %d pairs\n",
                level_name(base.level), test.elo0, test.elo1, test.alpha, test.beta, test.pairs);
    // The prior: one pair of each kind.
    int counts[PAIR_OUTCOMES] = {1, 1, 1, 1, 1};
    int candidate_half_points = 0;
    for (int pair = 0; pair < test.pairs; ++pair) {
        const int game = first + pair;
        int half_points = 0;
        for (int candidate_side = SIDE_WHITE; candidate_side <= SIDE_BROWN; ++candidate_side) {
            const Player *players[2];
            players[candidate_side] = &candidate;
            players[candidate_side ^ 1] = &base;
            const int winner = play_game(players, game, settings, searchers).winner;
            half_points += winner < 0 ? 1 : winner == candidate_side ? 2 : 0;
        }
        ++counts[half_points];
        candidate_half_points += half_points;
        const double llr = sprt_llr(counts, test.elo0, test.elo1);
        std::printf("pair %d: candidate %.1f of 2; pairs by points 0 0.5 1 1.5 2: %d %d %d %d %d; "
                    "score %.1f%%; LLR %.3f (%.3f, %.3f)\n",
                    pair + 1, half_points / 2.0, counts[0] - 1, counts[1] - 1, counts[2] - 1,
                    counts[3] - 1, counts[4] - 1, 25.0 * candidate_half_points / (pair + 1), llr,
                    bounds.lower, bounds.upper);
        std::fflush(stdout);
        if (llr >= bounds.upper || llr <= bounds.lower) {
            std::printf("%s after %d pairs\n", llr >= bounds.upper ? "accept H1" : "accept H0",
                        pair + 1);
            return 0;
        }
    }
    std::printf("no decision after %d pairs\n", test.pairs);
    return 0;
}

void set_weight(EvalWeights &weights, const std::string &word) {
    const size_t equals = word.find('=');
    char *end = nullptr;
    const long value =
        equals == std::string::npos ? 0 : std::strtol(word.c_str() + equals + 1, &end, 10);
    if (equals == std::string::npos || end == word.c_str() + equals + 1 || *end != '\0' ||
        !set_eval_weight(weights, word.substr(0, equals), static_cast<int>(value))) {
        refuse("not a known weight set to a whole number: " + word);
    }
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
    if (argc < 2 || (std::string(argv[1]) != "ladder" && std::string(argv[1]) != "sprt")) {
        refuse("usage: stenvarda-match ladder|sprt [options], as match.cpp's head tells");
    }
    const bool ladder = std::string(argv[1]) == "ladder";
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
        } else if (option == "--side" && ladder && index + 1 < argc) {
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
    if (settings.scale < 1 || games < 0 || test.pairs < 1 || !(test.alpha > 0 && test.alpha < 1) ||
        !(test.beta > 0 && test.beta < 1) || test.elo1 <= test.elo0) {
        refuse("a scale below 1, a negative count, alpha or beta outside (0, 1), or elo1 not "
               "above elo0");
    }
    init_position_tables();
    const auto searchers = std::make_unique<Searcher[]>(2);
    init_searcher(searchers[0], TABLE_BITS_PLAY);
    init_searcher(searchers[1], TABLE_BITS_PLAY);

    EvalWeights base_weights;
    for (const std::string &word : base_words) {
        set_weight(base_weights, word);
    }
    if (ladder) {
        if (words.empty()) {
            words = {"normal:simple3", "normal:simple2", "easy:simple2",
                     "hard:normal",    "normal:easy",    "hard:easy"};
        }
        return run_ladder(words, base_weights, games, first, settings, searchers.get());
    }
    Player base{"base", 0, base_weights, 0};
    if (!level_by_name(level, base.level)) {
        refuse("no level " + level);
    }
    Player candidate = base;
    candidate.name = "candidate";
    for (const std::string &word : words) {
        set_weight(candidate.weights, word);
    }
    return run_sprt(candidate, base, test, first, settings, searchers.get());
}
