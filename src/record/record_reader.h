#pragma once

#include <string>
#include <vector>

#include "record_file.h"

// Reading records back: each move is checked by the rules as it is replayed. A file that is
// damaged, foreign, half-written or illegal is skipped with one log line.

// Bounds that keep the look through games/ short whatever lies there: every entry is read, but
// only the names of the newest few are kept, and only they are opened.
constexpr long RECORD_BYTES_MAX = 128 * 1024;
constexpr int RECORD_FILES_MAX = 16; // newest records opened

// Looks for the newest unfinished game of the kind among the newest records in games/. True when
// there is one with at least one move; continue_unfinished then takes it up. Either way the game
// state is left at a fresh start. A games/ that is there but cannot be read as a directory gets
// one log line in the run.
bool find_unfinished(int kind);

// Makes the game found the current one: its position, moves, header and file, which the next
// moves extend.
void continue_unfinished();

// Reads the record at path and replays it; null when it is good, else why it is not.
const char *read_record(const char *path);

// Opens the record at path to be looked through: the board at its last position, every move there
// to be taken back and put back, and its file never written. Null when it is good, else why not.
const char *open_record(const char *path);

// A saved game as the list of them shows it.
struct RecordListing {
    std::string path;
    const char *why; // null when it reads back, else why not
    RecordHeader header;
    std::string result;
    int moves;
};

// Every record in games/, newest first, each read back and checked; the game state is left at a
// fresh start.
std::vector<RecordListing> list_records();
