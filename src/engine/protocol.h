#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "position.h"
#include "search.h"

// What the line protocol keeps between commands.
struct Session {
    Position position;
    std::vector<uint64_t> earlier; // keys since the last capture, for repetitions
    Searcher searcher;
};

void init_session(Session &session);

// Answers one command line on `out`, one flushed line per answer; false once it was `quit`.
bool run_command(Session &session, const std::string &line, std::ostream &out);

// Players' names of squares: columns a-k from the left, rows 1-11 from the bottom.
std::string square_name(int square);
