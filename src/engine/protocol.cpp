#include "protocol.h"

#include <sstream>

constexpr int MOVETIME_MAX_MS = 24 * 60 * 60 * 1000;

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

struct ReportContext {
    std::ostream *out;
};

static void write_report(const SearchReport &report, void *context) {
    std::ostringstream line;
    line << "info depth " << report.depth << " score " << report.score << " nodes " << report.nodes
         << " time " << report.time_ms << " pv";
    for (Move move : report.pv) {
        line << ' ' << move_name(move);
    }
    answer(*static_cast<ReportContext *>(context)->out, line.str());
}

static std::string command_go(Session &session, std::istringstream &arguments, std::ostream &out) {
    std::string kind;
    long long amount = 0;
    arguments >> kind >> amount;
    if ((kind != "depth" && kind != "movetime") || arguments.fail() || !at_end(arguments)) {
        return "go takes depth N or movetime MS";
    }
    SearchLimits limits{};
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
    const std::atomic<bool> never_stop{false};
    ReportContext context{&out};
    const Move move = search_best_move(session.searcher, session.position, session.earlier, limits,
                                       never_stop, write_report, &context);
    answer(out, "bestmove " + (move == MOVE_NONE ? std::string("none") : move_name(move)));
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
};

bool run_command(Session &session, const std::string &line, std::ostream &out) {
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
    answer(out, "error unknown command " + name);
    return true;
}
