#include "protocol.h"

#include <sstream>

constexpr int MOVETIME_MAX_MS = 24 * 60 * 60 * 1000;
// An error quotes no more of a line than this.
constexpr size_t QUOTE_MAX = 40;

void init_session(Session &session) {
    init_searcher(session.searcher, TABLE_BITS_PLAY);
    set_start_position(session.position);
    session.earlier.clear();
}

std::string square_name(int square) {
    return std::string(1, static_cast<char>('a' + square_column(square))) +
           std::to_string(BOARD_SIDE - square_row(square));
}

static std::string move_name(Move move) {
    return square_name(move_from(move)) + "-" + square_name(move_to(move));
}

static void answer(std::ostream &out, const std::string &line) {
    out << line << '\n' << std::flush;
}

// A handler reads its arguments and returns the reason it refuses them, or nothing.
using Handler = std::string (*)(Session &session, std::istringstream &arguments, std::ostream &out);

static bool at_end(std::istringstream &arguments) {
    std::string extra;
    return !(arguments >> extra);
}

static std::string command_position(Session &session, std::istringstream &arguments,
                                    std::ostream &) {
    std::string text;
    std::string side;
    arguments >> text >> side;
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
    }
    if (kings != 1) {
        return "board must hold one king, not " + std::to_string(kings);
    }
    if (side != "w" && side != "b") {
        return "side to move must be w or b";
    }
    if (!at_end(arguments)) {
        return "position takes a board and a side";
    }
    set_position(session.position, pieces, side == "b");
    session.earlier.clear();
    return "";
}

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
    SearchLimits limits{};
    if (kind == "depth" || kind == "movetime") {
        long long amount = 0;
        arguments >> amount;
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
    session.stop.store(false);
    // The search takes copies: the next line may change the session while it runs.
    session.worker = std::thread(
        [&session, &out, position = session.position, earlier = session.earlier, limits]() {
            const Move move = search_best_move(session.searcher, position, earlier, limits,
                                               session.stop, write_report, &out);
            answer(out, "bestmove " + (move == MOVE_NONE ? std::string("none") : move_name(move)));
        });
    return "";
}

void end_session(Session &session) {
    if (session.worker.joinable()) {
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
    if (name.size() > QUOTE_MAX) {
        name = name.substr(0, QUOTE_MAX) + "...";
    }
    answer(out, "error unknown command " + name);
    return true;
}
