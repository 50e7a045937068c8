/*
 * Runs the engine as a program driven by lines: with no arguments it sets up one session and hands
 * it each line of standard input, with standard output for the answers, until run_command returns
 * false or the input ends. Either way end_session runs before the process returns 0. With
 * arguments no session is made, and answer_arguments gives the exit status.
 */
#include <cstring>
#include <iostream>
#include <memory>
#include <string>

#include "protocol.h"

static const char *const USAGE = R"(Usage: stenvarda-engine
       stenvarda-engine --help | --version

stenvarda-engine is the computer player of Stenvarda, a board game of the
king's escape, for other programs to talk to. It reads one command a line
on standard input and answers with lines on standard output, each flushed:

position startpos [moves <move> ...]
position <board> <side> [moves <move> ...]
        set up the starting position, or a board of 121 characters, row by
        row from the top, . empty, b brown, w white, k king, and the side
        to move, w or b; then the moves played since, written as the game's
        records write them (e7-e10, c5-c8xc9/d8, f11-a11++), each checked
        by the rules. The search counts a return to a position they passed
        as getting nowhere, as it does in the game. For example:
        position startpos moves e7-e10 d1-c1
go depth N, go movetime MS, go infinite
        search, writing one info line a finished depth, then
        bestmove <from>-<to>, or bestmove none. Input is read on
        meanwhile: any line ends the search, which answers first.
stop    end the search at once with its best move so far.
quit    end, as the end of the input does.

A malformed line or an illegal move gets one line starting "error"; the
last good position stays. Every command and answer is told in full in the
manual page stenvarda(6), under ENGINE.
)";

// --help and --version stand alone, as the launcher's do; the protocol itself takes no arguments.
// Returns the exit status.
static int answer_arguments(int argc, char **argv) {
    // Safe to read only because main calls this with argc above 1.
    const char *first = argv[1];
    // argc counts the program's name too: "--help" alone makes 2, while "--help --version" makes 3
    // and ends in the error below.
    const bool alone = argc == 2;
    if (alone && std::strcmp(first, "--help") == 0) {
        std::cout << USAGE;
        return 0;
    }
    if (alone && std::strcmp(first, "--version") == 0) {
        std::cout << "stenvarda-engine " << STENVARDA_VERSION << "\n";
        return 0;
    }
    // A known option gets this far only with more arguments after it.
    if (std::strcmp(first, "--help") == 0 || std::strcmp(first, "--version") == 0) {
        std::cerr << "stenvarda-engine: " << first << " takes no other arguments (try --help)\n";
    } else {
        std::cerr << "stenvarda-engine: unknown argument '" << first << "' (try --help)\n";
    }
    return 2;
}

// stenvarda-engine: one command a line on stdin, one answer a line on stdout.
int main(int argc, char **argv) {
    if (argc > 1) {
        return answer_arguments(argc, argv);
    }
    // Has to come before any input or output on the standard streams; from here on, C stdio output
    // could come out of order with std::cout.
    std::ios::sync_with_stdio(false);
    const auto session = std::make_unique<Session>();
    init_session(*session);
    std::string line;
    // A last line without a newline is still run, and empty lines are passed on too.
    while (std::getline(std::cin, line)) {
        if (!run_command(*session, line, std::cout)) {
            break;
        }
    }
    end_session(*session);
    return 0;
}
