/*
 * Runs a line-based text protocol: run_command ends any running search, looks the first word up in
 * COMMANDS and passes the rest to its handler, whose returned text, if any, goes out as an error
 * line. A position command builds its board and key history aside and stores them in the session;
 * go copies both into a worker thread that prints info lines and then bestmove. That thread keeps
 * using the session's searcher, its stop flag and the output stream, so end_session must run
 * before any of them goes away.
 */
#include "protocol.h"

#include <algorithm>
#include <sstream>

// A day is 86400000 ms, which fits an int even after the search doubles the elapsed time to
// compare it.
constexpr int MOVETIME_MAX_MS = 24 * 60 * 60 * 1000;
// An error quotes no more of a line than this.
constexpr size_t QUOTE_MAX = 40;

void init_session(Session &session) {
    // Goes first, as it builds the position tables that set_start_position needs.
    init_searcher(session.searcher, TABLE_BITS_PLAY);
    set_start_position(session.position);
    session.earlier.clear();
}

// Rows are stored from the top and named from the bottom: square 0 is a11, square 120 is k1.
std::string square_name(int square) {
    return std::string(1, static_cast<char>('a' + square_column(square))) +
           std::to_string(BOARD_SIDE - square_row(square));
}

std::string move_name(Move move) {
    return square_name(move_from(move)) + "-" + square_name(move_to(move));
}

static void answer(std::ostream &out, const std::string &line) {
    out << line << '\n' << std::flush;
}

// A handler reads its arguments and returns the reason it refuses them, or nothing.
using Handler = std::string (*)(Session &session, std::istringstream &arguments, std::ostream &out);

// Uses up the word it finds, so it is asked last; trailing blanks do not count as a word.
static bool at_end(std::istringstream &arguments) {
    std::string extra;
    return !(arguments >> extra);
}

// Every square has one name: no leading zero, no row beyond the board.
static bool read_square(const std::string &text, size_t &at, int &square) {
    if (at + 1 >= text.size() || text[at] < 'a' || text[at] >= 'a' + BOARD_SIDE ||
        text[at + 1] < '1' || text[at + 1] > '9') {
        return false;
    }
    const int column = text[at] - 'a';
    int number = text[at + 1] - '0';
    at += 2;
    // A second digit is always taken: e10 reads as 10, while e12 reads as 12 and is refused below.
    if (at < text.size() && text[at] >= '0' && text[at] <= '9') {
        number = number * 10 + (text[at++] - '0');
    }
    if (number > BOARD_SIDE) {
        return false;
    }
    // For e7 this is (11 - 7) * 11 + 4 = 48.
    square = (BOARD_SIDE - number) * BOARD_SIDE + column;
    return true;
}

namespace {
// A move as bestmove writes it, or as the game record does: the captures after x, joined by /,
// and ++ for a win.
struct WrittenMove {
    Move move;
    int captured[CAPTURES_MAX];
    int captured_count;
    bool wins;
};
} // namespace

// Checks the form only; whether the move is legal and its captures true is for play_move to say.
static bool read_move(const std::string &text, WrittenMove &written) {
    written = WrittenMove{};
    size_t at = 0;
    int from = 0;
    int to = 0;
    if (!read_square(text, at, from) || at == text.size() || text[at++] != '-' ||
        !read_square(text, at, to)) {
        return false;
    }
    written.move = make_move(from, to);
    if (at < text.size() && text[at] == 'x') {
        // Each round steps over the x or the / and then needs a square, so a separator with
        // nothing after it is refused.
        do {
            ++at;
            // The count is tested before it indexes the array, so a fifth capture is refused
            // without being written.
            if (written.captured_count == CAPTURES_MAX ||
                !read_square(text, at, written.captured[written.captured_count++])) {
                return false;
            }
        } while (at < text.size() && text[at] == '/');
    }
    // Matches only when ++ is all that remains; anything else left over fails the test at the end.
    if (text.compare(at, std::string::npos, "++") == 0) {
        written.wins = true;
        at += 2;
    }
    return at == text.size();
}

static std::string quoted(const std::string &text) {
    return text.size() > QUOTE_MAX ? text.substr(0, QUOTE_MAX) + "..." : text;
}

// The captures may be written in any order. The counts are compared first, as this is_permutation
// takes the second range to be as long as the first.
static bool same_captures(const WrittenMove &written, const Undo &undo) {
    return written.captured_count == undo.captured_count &&
           std::is_permutation(written.captured, written.captured + written.captured_count,
                               undo.captured);
}

std::string play_move(Position &position, std::vector<uint64_t> &earlier, const std::string &text,
                      int number) {
    const std::string named = "move " + std::to_string(number) + ", " + quoted(text) + ", ";
    WrittenMove written;
    if (!read_move(text, written)) {
        return named + "is not a move like e7-e10";
    }
    // Asked before legality, since a decided game has no legal moves and the refusal would give
    // the wrong reason.
    if (position.result != RESULT_NONE) {
        return named + "comes after the end of the game";
    }
    if (!is_legal_move(position, written.move)) {
        return named + "is not legal here";
    }
    // Read before the move is made, which changes the key.
    const uint64_t left = position.key;
    Undo undo;
    // From here a refusal leaves the move made on `position`, so the caller needs a copy it can
    // drop, as command_position has.
    make_move(position, written.move, undo);
    // Captures and the win mark may be left out, as in the record; written, they must be true.
    if (written.wins && position.result == RESULT_NONE) {
        return named + "does not win";
    }
    if (written.captured_count > 0 && !same_captures(written, undo)) {
        return named + "does not take what it says";
    }
    // A captured piece never returns, so no position before it can come up again. Three quiet
    // moves leave three keys; a capture after them leaves none.
    if (undo.captured_count > 0) {
        earlier.clear();
    } else {
        earlier.push_back(left);
    }
    return "";
}

static std::string read_board(const std::string &text, std::istringstream &arguments,
                              Position &position) {
    std::string side;
    // A missing side leaves this empty and is refused further down.
    arguments >> side;
    // Must come before the loop, which reads text at every square.
    if (text.size() != SQUARE_COUNT) {
        return "board must be " + std::to_string(SQUARE_COUNT) + " characters, not " +
               std::to_string(text.size());
    }
    int pieces[SQUARE_COUNT];
    int kings = 0;
    for (int square = 0; square < SQUARE_COUNT; ++square) {
        switch (text[square]) {
        case '.':
            pieces[square] = PIECE_NONE;
            break;
        case 'b':
            pieces[square] = PIECE_BROWN;
            break;
        case 'w':
            pieces[square] = PIECE_WHITE;
            break;
        case 'k':
            pieces[square] = PIECE_KING;
            ++kings;
            break;
        default:
            return std::string("unknown piece '") + text[square] + "' on " + square_name(square);
        }
        // No move of the rules ever leaves a piece there.
        if (is_reserved(square) && (text[square] == 'b' || text[square] == 'w')) {
            return std::string(text[square] == 'b' ? "brown" : "white") + " piece on " +
                   square_name(square) + ", where only the king may stand";
        }
    }
    if (kings != 1) {
        return "board must hold one king, not " + std::to_string(kings);
    }
    if (side != "w" && side != "b") {
        return "side to move must be w or b";
    }
    // The result needs no check: the codes are all known and one king has been counted, which is
    // what set_position asks for.
    set_position(position, pieces, side == "b");
    return "";
}

// `position startpos` or `position <board> <side>`, then perhaps `moves` and the moves played
// since: the whole line is taken, or nothing of it.
static std::string command_position(Session &session, std::istringstream &arguments,
                                    std::ostream &) {
    // With no argument this stays empty, and read_board refuses it for its length.
    std::string first;
    arguments >> first;
    const bool start = first == "startpos";
    Position position;
    if (start) {
        set_start_position(position);
    } else if (const std::string refusal = read_board(first, arguments, position);
               !refusal.empty()) {
        return refusal;
    }
    std::string word;
    if (arguments >> word && word != "moves") {
        return start ? "position startpos takes nothing but moves"
                     : "position takes a board and a side";
    }
    std::vector<uint64_t> earlier;
    // Runs no rounds when `moves` is missing or nothing follows it; both are accepted.
    for (int number = 1; arguments >> word; ++number) {
        if (const std::string refusal = play_move(position, earlier, word, number);
            !refusal.empty()) {
            return refusal;
        }
    }
    // Reached only once every move is accepted, so a refused line leaves the session's earlier
    // position in place.
    session.position = position;
    session.earlier = std::move(earlier);
    return "";
}

// Called by the search on the worker thread; `out` is the stream that command_go passed as the
// context.
static void write_report(const SearchReport &report, void *out) {
    std::ostringstream line;
    line << "info depth " << report.depth << " score " << report.score << " nodes " << report.nodes
         << " time " << report.time_ms << " pv";
    for (Move move : report.pv) {
        line << ' ' << move_name(move);
    }
    answer(*static_cast<std::ostream *>(out), line.str());
}

static std::string command_go(Session &session, std::istringstream &arguments, std::ostream &out) {
    const std::string usage = "go takes depth N, movetime MS or infinite";
    std::string kind;
    arguments >> kind;
    // Going round costs a tempo, as it does in the game's own play.
    SearchLimits limits{};
    limits.contempt = level_limits(LEVEL_NORMAL).contempt;
    if (kind == "depth" || kind == "movetime") {
        // Wider than the limits, so that 3000000000 gets the message about the range and not the
        // usage.
        long long amount = 0;
        arguments >> amount;
        // In `depth 5x` the 5 is read and the x left over, which at_end catches.
        if (arguments.fail() || !at_end(arguments)) {
            return usage;
        }
        if (kind == "depth") {
            if (amount < 1 || amount >= PLY_MAX) {
                return "depth must be 1 to " + std::to_string(PLY_MAX - 1);
            }
            limits.depth = static_cast<int>(amount);
        } else {
            if (amount < 1 || amount > MOVETIME_MAX_MS) {
                return "movetime must be 1 to " + std::to_string(MOVETIME_MAX_MS);
            }
            limits.movetime_ms = static_cast<int>(amount);
        }
    } else if (kind != "infinite" || !at_end(arguments)) {
        return usage;
    }
    // Cleared before the thread starts, as end_session may have left it set. Replacing the worker
    // needs the old one joined, which run_command has seen to.
    session.stop.store(false);
    // The search takes copies: the next line may change the session while it runs.
    session.worker = std::thread(
        [&session, &out, position = session.position, earlier = session.earlier, limits]() {
            // Even `infinite` can end by itself, on a win or loss found or at the greatest depth.
            const Move move = search_best_move(session.searcher, position, earlier, limits,
                                               session.stop, write_report, &out);
            answer(out, "bestmove " + (move == MOVE_NONE ? std::string("none") : move_name(move)));
        });
    return "";
}

void end_session(Session &session) {
    // A search that has finished by itself is still joinable and must be joined too; with no
    // thread the call does nothing.
    if (session.worker.joinable()) {
        // Set before the join, which could otherwise wait on an infinite search. The search looks
        // at the flag once in 1024 nodes.
        session.stop.store(true);
        session.worker.join();
    }
}

// Every line ends a running search before it is carried out: nothing is left to do.
static std::string command_stop(Session &, std::istringstream &, std::ostream &) {
    return "";
}

namespace {
struct Command {
    const char *name;
    Handler handler;
};
} // namespace

static const Command COMMANDS[] = {
    {"position", command_position},
    {"go", command_go},
    {"stop", command_stop},
};

bool run_command(Session &session, const std::string &line, std::ostream &out) {
    // Comes before the line is even parsed, so an empty or unknown command stops a search too, and
    // the answers below never mix with the worker's.
    end_session(session);
    std::istringstream arguments(line);
    std::string name;
    if (!(arguments >> name)) {
        answer(out, "error empty line");
        return true;
    }
    if (name == "quit") {
        return false;
    }
    for (const Command &command : COMMANDS) {
        if (name == command.name) {
            const std::string refusal = command.handler(session, arguments, out);
            if (!refusal.empty()) {
                answer(out, "error " + refusal);
            }
            return true;
        }
    }
    answer(out, "error unknown command " + quoted(name));
    return true;
}
