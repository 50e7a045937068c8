#pragma once

#include <string>

// Every game is written as it is played into games/ in the working directory, one file per game
// named by its start, "2026-12-17_07-14-21.txt", with "_2", "_3" ... for more games in that
// second. The file is rewritten whole after every change and renamed into place, so it always
// holds a whole record.

constexpr const char *RECORDS_DIR = "games";
constexpr const char *RECORD_SUFFIX = ".txt";

constexpr int RECORD_TWO_PLAYERS = 0;
constexpr int RECORD_COMPUTER = 1;

// What the play screen's notice line says when save_record fails.
constexpr const char *NOT_SAVED_NOTICE = "game not saved";

// A tag's value is kept as read up to 63 characters; a record with a longer one is refused.
constexpr int TAG_VALUE_SIZE = 64;
constexpr int PLAYER_NAME_SIZE = TAG_VALUE_SIZE;
constexpr int RECORD_NAME_SIZE = 64;
// A record opened from anywhere, by the launcher, has a path of any length.
constexpr int RECORD_PATH_SIZE = 4096;

struct RecordHeader {
    int kind;
    char white[PLAYER_NAME_SIZE]; // "player", or the computer with its strength
    char brown[PLAYER_NAME_SIZE];
    char date[TAG_VALUE_SIZE];   // "2026.12.17"
    char time[TAG_VALUE_SIZE];   // "07:14:21"
    char branch[TAG_VALUE_SIZE]; // the record this game branched from; empty for most
    int hints;                   // asked for with F1; the tag is written once there is one
};

extern RecordHeader record_header;
// The file this game is written to; empty until its first save has reserved a name.
extern char record_name[RECORD_NAME_SIZE];

// The Event tag of each kind, indexed by kind.
extern const char *const RECORD_EVENTS[2];

// Result tags: a game not over, white won, brown won.
extern const char *const RECORD_RESULTS[3];

// A new game: the starting position, no moves, and its record started now. Its file is written by
// the first save, after the first move, so that a game left before it leaves no file.
void start_record(int kind, const char *white, const char *brown);

// Goes on writing a record read back, under its own name.
void resume_record(const RecordHeader &header, const char *name);

// Shows a saved record on the board without ever writing to its file.
void view_record(const RecordHeader &header, const char *path);
bool record_read_only();

// A move made in a record being viewed: from here the game is a new record of its own, holding
// the moves on the board, started now and naming the viewed file in its Branch tag.
void branch_record(int kind, const char *white, const char *brown);

// Writes the record of the moves on the board. False when it could not; the first failure in a row
// writes one log line saying why. A record being viewed is never written.
bool save_record();

// The whole text of the record.
std::string record_text();
