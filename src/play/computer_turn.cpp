#include "computer_turn.h"

#include <atomic>
#include <cstdio>
#include <memory>
#include <thread>
#include <vector>

#include "display/display.h"
#include "engine/search.h"
#include "hint.h"
#include "play_state.h"
#include "rules/board.h"
#include "rules/game_state.h"
#include "rules/log.h"
#include "selection.h"

int computer_side = COMPUTER_NONE;
int computer_level = LEVEL_NORMAL;

// Where the computer's turn stands.
static constexpr int TURN_PLAYER = 0;   // the player's move, or the game is over
static constexpr int TURN_THINKING = 1; // the worker searches
static constexpr int TURN_SHOWING = 2;  // the chosen piece is outlined
static constexpr int TURN_GLIDING = 3;  // the move is under way
static constexpr int TURN_STUCK = 4;    // the side to move has no move; only ESC goes on

static std::unique_ptr<Searcher> searcher;
static std::thread worker;
// Shared with the worker, which writes found_move before search_done.
static std::atomic<bool> stop_search{false};
static std::atomic<bool> search_done{false};
static std::atomic<int> found_move{MOVE_NONE};

static int turn_stage = TURN_PLAYER;
// The turn and the number of pieces when the last move was noticed; -1 before the first.
static int turn_seen = -1;
static int pieces_seen = 0;
// Keys of the positions since the last capture, the current one last.
static std::vector<uint64_t> game_keys;
static Move chosen_move = MOVE_NONE;
// A hint is searched on the same worker, while the player is to move.
static bool hint_searching = false;
static long long shown_since = 0;

static const char *side_name(int brown) {
    return brown == 1 ? "brown" : "white";
}

static void make_searcher() {
    if (searcher == nullptr) {
        searcher = std::make_unique<Searcher>();
        init_searcher(*searcher, TABLE_BITS_PLAY);
    }
}

void start_computer_game(int side, int level) {
    if (searcher == nullptr) {
        make_searcher();
    } else {
        clear_searcher(*searcher);
    }
    computer_side = side;
    computer_level = level;
    restart_computer_turn();
}

static void start_worker(const Position &position, const std::vector<uint64_t> &earlier,
                         const SearchLimits &limits) {
    Searcher *own = searcher.get();
    stop_search.store(false);
    search_done.store(false);
    worker = std::thread([own, position, earlier, limits]() {
        found_move.store(
            search_best_move(*own, position, earlier, limits, stop_search, nullptr, nullptr));
        search_done.store(true);
    });
}

static void start_search(const Position &position) {
    const std::vector<uint64_t> earlier(game_keys.begin(), game_keys.end() - 1);
    start_worker(position, earlier, level_limits(computer_level));
    turn_stage = TURN_THINKING;
}

// A hint still searched when the turn passes is of no use any more.
static void stop_hint() {
    if (hint_searching) {
        stop_search.store(true);
        worker.join();
        hint_searching = false;
    }
}

void request_hint() {
    const bool players_turn = computer_side == COMPUTER_NONE ||
                              (turn_stage == TURN_PLAYER && brown_to_move != computer_side);
    Position position;
    if (hint_searching || !players_turn || game_result != RESULT_NONE || slide_kind != SLIDE_NONE ||
        !set_position(position, board, brown_to_move)) {
        return;
    }
    make_searcher();
    note_hint_asked();
    // The positions since the last capture are known only once the computer has seen this turn.
    std::vector<uint64_t> earlier;
    if (computer_side != COMPUTER_NONE && turn_seen == brown_to_move && !game_keys.empty()) {
        earlier.assign(game_keys.begin(), game_keys.end() - 1);
    }
    start_worker(position, earlier, level_limits(LEVEL_NORMAL));
    hint_searching = true;
}

static void take_hint() {
    if (hint_searching && search_done.load()) {
        worker.join();
        hint_searching = false;
        const Move move = static_cast<Move>(found_move.load());
        if (move != MOVE_NONE) {
            show_hint(move_from(move), move_to(move));
        }
    }
}

static void say_stuck() {
    char line[TEXT_LINE_SIZE];
    std::snprintf(line, sizeof line, "%s has no legal move", side_name(brown_to_move));
    set_text_line(event_line, line);
    log_line(line);
    turn_stage = TURN_STUCK;
}

// The move just played ends a stretch without captures when it took something.
static void notice_new_turn() {
    turn_seen = brown_to_move;
    Position position;
    set_position(position, board, brown_to_move);
    const int pieces =
        count_pieces(position.pieces[SIDE_WHITE]) + count_pieces(position.pieces[SIDE_BROWN]);
    if (pieces < pieces_seen) {
        game_keys.clear();
    }
    pieces_seen = pieces;
    game_keys.push_back(position.key);
    Move moves[MOVES_MAX];
    if (game_result != RESULT_NONE) {
        turn_stage = TURN_PLAYER;
    } else if (generate_moves(position, moves) == 0) {
        say_stuck();
    } else if (brown_to_move == computer_side) {
        stop_hint();
        start_search(position);
    } else {
        turn_stage = TURN_PLAYER;
    }
}

// The computer's moves go through the same clicks as a player's, and so take the same path.
static void click_square(int square) {
    click_x = BOARD_LEFT + square_column(square) * SQUARE_PIXELS + SQUARE_PIXELS / 2;
    click_y = BOARD_TOP + square_row(square) * SQUARE_PIXELS + SQUARE_PIXELS / 2;
    handle_click();
}

static void take_found_move() {
    worker.join();
    chosen_move = static_cast<Move>(found_move.load());
    if (chosen_move == MOVE_NONE) {
        say_stuck();
        return;
    }
    piece_selected = 0;
    click_square(move_from(chosen_move));
    shown_since = pace_clock();
    turn_stage = TURN_SHOWING;
}

static void glide() {
    click_square(move_to(chosen_move));
    if (slide_kind == SLIDE_NONE) {
        // The rules refused the engine's move: better to stop than to play another.
        log_line("the computer's move was refused");
        turn_stage = TURN_STUCK;
        return;
    }
    turn_stage = TURN_GLIDING;
}

void run_computer_turn() {
    take_hint();
    if (computer_side == COMPUTER_NONE || quit_requested != 0) {
        return;
    }
    if (brown_to_move != turn_seen && slide_kind == SLIDE_NONE) {
        notice_new_turn();
    }
    switch (turn_stage) {
    case TURN_THINKING: {
        char line[TEXT_LINE_SIZE];
        std::snprintf(line, sizeof line, "%s is thinking", side_name(computer_side));
        set_text_line(turn_line, line);
        if (search_done.load()) {
            take_found_move();
        }
        break;
    }
    case TURN_SHOWING:
        if (pace_clock() - shown_since >= COMPUTER_SELECTION_MICROSECONDS) {
            glide();
        }
        break;
    default:
        break;
    }
}

int board_open_to_player() {
    return computer_side == COMPUTER_NONE || turn_stage == TURN_PLAYER ? 1 : 0;
}

static void stop_searching() {
    if (worker.joinable()) {
        stop_search.store(true);
        worker.join();
    }
    hint_searching = false;
    clear_hint();
    turn_stage = TURN_PLAYER;
}

// The positions since the last capture are not known after a jump; the repetitions start afresh.
void restart_computer_turn() {
    stop_searching();
    turn_seen = -1;
    pieces_seen = 0;
    game_keys.clear();
}

void end_computer_game() {
    stop_searching();
    computer_side = COMPUTER_NONE;
}
