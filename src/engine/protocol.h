#pragma once

#include <atomic>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "position.h"
#include "search.h"

// What the line protocol keeps between commands.
struct Session {
    Position position;
    // Keys of the positions since the last capture before this one, oldest first, as the game
    // passes its own to the search: the moves of `position` are the history repetitions count in.
    std::vector<uint64_t> earlier;
    Searcher searcher;
    // A `go` searches on this thread, which alone writes to the output until it has answered.
    std::thread worker;
    std::atomic<bool> stop{false};
};

void init_session(Session &session);

// Carries out one command line, one flushed line per answer on `out`; false once it was `quit`.
// A `go` starts its search and returns at once. Any line while a search runs first ends it,
// and the search answers with its best move so far before the line is carried out.
bool run_command(Session &session, const std::string &line, std::ostream &out);

// Ends a search still running at once, which answers first; for the end of the input.
void end_session(Session &session);

// Plays the `number`th move, written as `position … moves` takes it, on `position`: an empty
// string, or what is wrong with it. `earlier` gains the position left, as the game keeps it for
// the search: the keys since the last capture, the current position's not among them.
std::string play_move(Position &position, std::vector<uint64_t> &earlier, const std::string &text,
                      int number);

// Players' names of squares: columns a-k from the left, rows 1-11 from the bottom.
std::string square_name(int square);
// A move as `position … moves` takes it: from-to, e7-e10.
std::string move_name(Move move);
