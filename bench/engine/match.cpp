// Plays the engine's levels against each other and against a greedy player, and prints a table
// of games won per level and side. Not installed: it measures strength for the developers.
//
//   stenvarda-match [games per side] [scale] [greedy|hard|easy|all] [white|brown|both]
//                   [show|-] [first game]
//
// `scale` 0 plays the levels at their times; a number N plays them at the nodes those times
// give on one idle core, divided by N: the same on a busy machine, and repeatable.
// `show` draws each game's last board, to see where a level gets stuck. Games are numbered
// from `first game` (1 by default), so that one series can run in several processes.

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/position.h"
#include "engine/search.h"

namespace {

constexpr int MOVE_LIMIT = 1000; // plies; a game still going then is won by nobody
constexpr int OPENING_PLIES = 2; // random first moves, so that games differ
// Nodes the levels search per second here, for turning their times into node budgets.
constexpr uint64_t NODES_PER_SECOND = 1500000;

constexpr int GREEDY = -1;

const char *player_name(int player) {
    static const char *const NAMES[] = {"easy", "normal", "hard"};
    return player == GREEDY ? "greedy" : NAMES[player];
}

bool wins_at_once(Position &position, Move move) {
    const int mover = position.side;
    Undo undo;
    make_move(position, move, undo);
    const int result = position.result;
    unmake_move(position, undo);
    return (result == RESULT_WHITE_WINS && mover == SIDE_WHITE) ||
           (result == RESULT_BROWN_WINS && mover == SIDE_BROWN);
}

bool opponent_wins_next(Position &position, Move move) {
    Undo undo;
    make_move(position, move, undo);
    bool loses = position.result != RESULT_NONE;
    Move replies[MOVES_MAX];
    const int count = generate_moves(position, replies);
    for (int i = 0; i < count && !loses; ++i) {
        loses = wins_at_once(position, replies[i]);
    }
    unmake_move(position, undo);
    return loses;
}

// Takes a win, else keeps out of any loss next move, preferring captures, else plays at random.
Move greedy_move(Position &position, std::mt19937 &random) {
    Move moves[MOVES_MAX];
    const int count = generate_moves(position, moves);
    std::vector<Move> safe;
    std::vector<Move> safe_captures;
    for (int i = 0; i < count; ++i) {
        if (wins_at_once(position, moves[i])) {
            return moves[i];
        }
        if (!opponent_wins_next(position, moves[i])) {
            safe.push_back(moves[i]);
            if (count_captures(position, moves[i]) > 0) {
                safe_captures.push_back(moves[i]);
            }
        }
    }
    const std::vector<Move> &pool = !safe_captures.empty() ? safe_captures
                                    : !safe.empty()        ? safe
                                                    : std::vector<Move>(moves, moves + count);
    return pool[random() % pool.size()];
}

SearchLimits player_limits(int level, int scale) {
    SearchLimits limits = level_limits(level);
    if (scale > 0 && limits.movetime_ms != 0) {
        limits.nodes = NODES_PER_SECOND * limits.movetime_ms / 1000 / scale;
        limits.movetime_ms = 0;
    }
    return limits;
}

bool show_boards = false;
int first_game = 0;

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

// The side that won, or -1; `plies` tells how long the game went.
int play_game(int white, int brown, int scale, unsigned seed, Searcher *searchers, int &plies) {
    std::mt19937 random(seed);
    Position position;
    set_start_position(position);
    std::vector<uint64_t> earlier;
    const std::atomic<bool> stop{false};
    clear_searcher(searchers[SIDE_WHITE]);
    clear_searcher(searchers[SIDE_BROWN]);
    int ply = 0;
    for (; ply < MOVE_LIMIT && position.result == RESULT_NONE; ++ply) {
        const int player = position.side == SIDE_WHITE ? white : brown;
        Move moves[MOVES_MAX];
        const int count = generate_moves(position, moves);
        if (count == 0) {
            break;
        }
        Move move;
        if (ply < OPENING_PLIES) {
            move = moves[random() % count];
        } else if (player == GREEDY) {
            move = greedy_move(position, random);
        } else {
            move = search_best_move(searchers[position.side], position, earlier,
                                    player_limits(player, scale), stop, nullptr, nullptr);
        }
        earlier.push_back(position.key);
        Undo undo;
        make_move(position, move, undo);
        if (undo.captured_count > 0) {
            earlier.clear();
        }
    }
    plies = ply;
    if (show_boards) {
        print_board(position);
    }
    if (position.result == RESULT_WHITE_WINS) {
        return SIDE_WHITE;
    }
    return position.result == RESULT_BROWN_WINS ? SIDE_BROWN : -1;
}

void play_pairing(int player, int opponent, int games, int scale, const std::string &sides,
                  Searcher *searchers) {
    for (int side = SIDE_WHITE; side <= SIDE_BROWN; ++side) {
        if (sides != "both" && sides != (side == SIDE_WHITE ? "white" : "brown")) {
            continue;
        }
        int won = 0;
        int lost = 0;
        for (int game = first_game; game < first_game + games; ++game) {
            const unsigned seed = 1000u * static_cast<unsigned>(game) + 17u;
            const int white = side == SIDE_WHITE ? player : opponent;
            const int brown = side == SIDE_WHITE ? opponent : player;
            int plies = 0;
            const int winner = play_game(white, brown, scale, seed, searchers, plies);
            won += winner == side;
            lost += winner == (side ^ 1);
            std::printf("  game %d: %s (white) vs %s (brown): %s after %d plies\n", game + 1,
                        player_name(white), player_name(brown),
                        winner < 0             ? "no result"
                        : winner == SIDE_WHITE ? "white won"
                                               : "brown won",
                        plies);
            std::fflush(stdout);
        }
        std::printf("| %s | %s | %s | %d | %d | %d | %d |\n", player_name(player),
                    side == SIDE_WHITE ? "white" : "brown", player_name(opponent), games, won, lost,
                    games - won - lost);
        std::fflush(stdout);
    }
}

} // namespace

int main(int argc, char **argv) {
    const int games = argc > 1 ? std::atoi(argv[1]) : 10;
    const int scale = argc > 2 ? std::atoi(argv[2]) : 0;
    const std::string which = argc > 3 ? argv[3] : "all";
    const std::string sides = argc > 4 ? argv[4] : "both";
    show_boards = argc > 5 && std::string(argv[5]) == "show";
    first_game = argc > 6 ? std::max(std::atoi(argv[6]) - 1, 0) : 0;
    // One each, so that neither side learns from the other's table.
    const auto searchers = std::make_unique<Searcher[]>(2);
    init_searcher(searchers[0], TABLE_BITS_PLAY);
    init_searcher(searchers[1], TABLE_BITS_PLAY);
    std::printf("| level | side | against | games | won | lost | no result |\n");
    if (which == "all" || which == "greedy") {
        play_pairing(LEVEL_NORMAL, GREEDY, games, scale, sides, searchers.get());
    }
    if (which == "all" || which == "hard") {
        play_pairing(LEVEL_HARD, LEVEL_NORMAL, games, scale, sides, searchers.get());
    }
    if (which == "easy") {
        play_pairing(LEVEL_EASY, GREEDY, games, scale, sides, searchers.get());
    }
    return 0;
}
