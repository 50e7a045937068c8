/*
 * Turns record files back into games: the text is read, its tags and moves are split out, and the
 * moves are replayed by the rules. The public functions all go through load or through what it
 * left behind, and load plays on the shared game state, so a caller that only wants to look resets
 * it with new_history. The static found carries a game from find_unfinished to
 * continue_unfinished. Candidates from games/ are ordered by file name alone, so a file is opened
 * only once its place is known.
 */
#include "record_reader.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "history.h"
#include "record_file.h"
#include "rules/board.h"
#include "rules/game_state.h"
#include "rules/log.h"

namespace {
// name holds the path the record was loaded from. One built from games/ is at most 6 + 19 + 3 + 4
// = 32 characters, so it fits.
struct Loaded {
    RecordHeader header;
    char name[RECORD_NAME_SIZE];
    std::string result;
    std::vector<std::string> moves;
};
} // namespace

// Written by read_record and find_unfinished, so a read_record between finding a game and
// continuing it would replace the game to be continued.
static Loaded found;

// Non-blocking, so a pipe under a record's name cannot hold the game up.
static const char *read_text(const char *path, std::string &text) {
    const int file = open(path, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (file < 0) {
        return std::strerror(errno);
    }
    struct stat status;
    const char *why = nullptr;
    // Asked of the open descriptor, not of the path, so the file checked is the one read even if
    // the name changes hands meanwhile.
    if (fstat(file, &status) != 0) {
        why = std::strerror(errno);
    } else if (!S_ISREG(status.st_mode)) {
        why = "not a file";
    } else if (status.st_size > RECORD_BYTES_MAX) {
        why = "too long";
    } else {
        text.resize(static_cast<size_t>(status.st_size));
        size_t done = 0;
        // One read may bring less than was asked for, so it goes on until the size is reached, the
        // file ends or a read fails.
        while (done < text.size()) {
            const ssize_t now = read(file, &text[done], text.size() - done);
            if (now <= 0) {
                break;
            }
            done += static_cast<size_t>(now);
        }
        // The file may have shrunk since fstat; without this cut the text would end in zero bytes
        // that were never in it.
        text.resize(done);
    }
    close(file);
    return why;
}

// Taking the array by reference makes sizeof the whole 64 bytes, not the size of a pointer.
static void copy_value(char (&to)[TAG_VALUE_SIZE], const std::string &value) {
    std::snprintf(to, sizeof to, "%s", value.c_str());
}

// [Name "value"] with no quote inside the value.
static bool split_tag(const std::string &line, std::string &name, std::string &value) {
    // In [Date "2026.12.17"], 19 characters long, the space is at 5: the name is the 4 characters
    // from 1, the value the 19 - 2 - 7 = 10 from 7. The last test refuses [A "], where one quote
    // would have to both open and close the value and the length would wrap below zero.
    const size_t space = line.find(" \"");
    if (line.size() < 5 || line.front() != '[' || line.compare(line.size() - 2, 2, "\"]") != 0 ||
        space == std::string::npos || space + 2 > line.size() - 2) {
        return false;
    }
    name = line.substr(1, space - 1);
    value = line.substr(space + 2, line.size() - 2 - (space + 2));
    return value.find('"') == std::string::npos;
}

// Tags may come in any order, unknown ones are passed over, and a repeated one takes the later
// value. Leaves at just past the blank line, where read_moves begins.
static const char *read_tags(const std::string &text, size_t &at, Loaded &record) {
    bool event = false;
    bool white = false;
    bool brown = false;
    bool date = false;
    // list_records and find_unfinished load file after file into one Loaded, so without this a
    // Branch or Hints tag would carry over to a record that has none.
    record.header = RecordHeader{};
    record.result.clear();
    while (at < text.size()) {
        const size_t end = text.find('\n', at);
        if (end == std::string::npos) {
            return "cut short";
        }
        const std::string line = text.substr(at, end - at);
        at = end + 1;
        if (line.empty()) {
            break;
        }
        std::string name;
        std::string value;
        if (!split_tag(line, name, value)) {
            return "not a record";
        }
        // Cut short, it would be written back other than it was.
        if (value.size() >= static_cast<size_t>(TAG_VALUE_SIZE)) {
            return "a tag too long";
        }
        if (name == "Event") {
            // The place in the table is the kind. An unknown event gives 2, which is no kind, but
            // event is then false and the record is refused below.
            const char *const *kind = std::find(RECORD_EVENTS, RECORD_EVENTS + 2, value);
            event = kind != RECORD_EVENTS + 2;
            record.header.kind = static_cast<int>(kind - RECORD_EVENTS);
        } else if (name == "White") {
            copy_value(record.header.white, value);
            white = true;
        } else if (name == "Brown") {
            copy_value(record.header.brown, value);
            brown = true;
        } else if (name == "Date") {
            copy_value(record.header.date, value);
            date = true;
        } else if (name == "Time") {
            copy_value(record.header.time, value);
        } else if (name == "Result") {
            record.result = value;
        } else if (name == "Branch") {
            copy_value(record.header.branch, value);
        } else if (name == "Hints") {
            // A count of one to four digits, as a game could ask for.
            if (value.empty() || value.size() > 4 ||
                value.find_first_not_of("0123456789") != std::string::npos) {
                return "not a record";
            }
            record.header.hints = std::stoi(value);
        }
    }
    // A missing Result tag leaves the text empty, which matches none of the three, so it needs no
    // flag of its own. Time, Branch and Hints may be missing.
    const bool result =
        std::find(RECORD_RESULTS, RECORD_RESULTS + 3, record.result) != RECORD_RESULTS + 3;
    return event && white && brown && date && result ? nullptr : "not a record";
}

// Numbered moves, white's and brown's on one line, then the result as in the tags; a record
// written whole ends with a line break.
static const char *read_moves(const std::string &text, size_t at, Loaded &record) {
    if (text.empty() || text.back() != '\n') {
        return "cut short";
    }
    std::vector<std::string> words;
    for (size_t start = text.find_first_not_of(" \n", at); start != std::string::npos;
         start = text.find_first_not_of(" \n", at)) {
        // The text is known to end in a line break, so every word has an end and at stays a valid
        // position.
        at = text.find_first_of(" \n", start);
        words.push_back(text.substr(start, at - start));
    }
    // The closing result is what shows that no moves were lost from the end, even where the cut
    // fell on a line break.
    if (words.empty() || words.back() != record.result) {
        return "cut short";
    }
    words.pop_back();
    record.moves.clear();
    // For "1. a b 2. c", ply 0 takes "1." and a, ply 1 takes b alone, and ply 2 takes "2." and c:
    // only white's plies, the even ones, use up a number.
    for (size_t word = 0; word < words.size();) {
        const int ply = static_cast<int>(record.moves.size());
        // Tested before a move is added, so a game of exactly HISTORY_PLIES_MAX plies is still
        // read.
        if (ply == HISTORY_PLIES_MAX) {
            return "too many moves";
        }
        if (ply % 2 == 0 && words[word++] != std::to_string(ply / 2 + 1) + ".") {
            return "move number missing";
        }
        if (word == words.size()) {
            return "cut short";
        }
        record.moves.push_back(words[word++]);
    }
    return nullptr;
}

static int result_code(const std::string &result) {
    if (result == RECORD_RESULTS[1]) {
        return RESULT_WHITE_WINS;
    }
    return result == RECORD_RESULTS[2] ? RESULT_BROWN_WINS : RESULT_NONE;
}

// The pointers borrow from record.moves, which must stay unchanged until replay_moves returns.
static int replay(const Loaded &record) {
    std::vector<const char *> texts;
    for (const std::string &move : record.moves) {
        texts.push_back(move.c_str());
    }
    return replay_moves(texts.data(), static_cast<int>(texts.size()));
}

// Each step runs only when the ones before found nothing wrong, so the first reason is the one
// given. When all is well the shared game state is left at the record's last position.
static const char *load(const char *path, Loaded &record) {
    std::string text;
    const char *why = read_text(path, text);
    size_t at = 0;
    // No line of a record holds one; in a tag it would cut the value short.
    if (why == nullptr && text.find('\0') != std::string::npos) {
        why = "a zero byte";
    }
    if (why == nullptr) {
        why = read_tags(text, at, record);
    }
    if (why == nullptr) {
        why = read_moves(text, at, record);
    }
    if (why != nullptr) {
        return why;
    }
    // The count of moves played is also the index of the first one refused; the message counts
    // from 1, so 4 played means move 5 is named.
    const int played = replay(record);
    if (played != static_cast<int>(record.moves.size())) {
        static std::string why_illegal;
        why_illegal = "move " + std::to_string(played + 1) + ", " + record.moves[played] +
                      ", is not legal here";
        return why_illegal.c_str();
    }
    // Can only be checked after the replay, which leaves game_result as the moves made it; a "1-0"
    // over moves that win nothing is refused.
    if (game_result != result_code(record.result)) {
        return "result not that of the moves";
    }
    std::snprintf(record.name, sizeof record.name, "%s", path);
    return nullptr;
}

const char *read_record(const char *path) {
    return load(path, found);
}

// Loads into a record of its own, so a game held in found is not disturbed. After a failure the
// board may stand partway through the replay, hence the fresh start.
const char *open_record(const char *path) {
    Loaded record;
    const char *why = load(path, record);
    if (why == nullptr) {
        view_record(record.header, path);
    } else {
        new_history();
    }
    return why;
}

namespace {
// The stamp has fixed width with the year first, so comparing it as text compares the times. The
// number is kept apart because as text "_10" would sort before "_2".
struct Candidate {
    std::string stamp;
    int number;
    std::string name;
};
} // namespace

// "2026-12-17_07-14-21.txt" or "..._2.txt"; anything else in games/ is not ours and is left alone.
static bool record_candidate(const char *name, Candidate &candidate) {
    static const char PATTERN[] = "dddd-dd-dd_dd-dd-dd";
    const size_t stamp_length = sizeof PATTERN - 1;
    const size_t length = std::strlen(name);
    const size_t suffix_length = std::strlen(RECORD_SUFFIX);
    // The length comes first: for a name shorter than 19 + 4 characters the subtractions below
    // would wrap.
    if (length < stamp_length + suffix_length ||
        std::strcmp(name + length - suffix_length, RECORD_SUFFIX) != 0) {
        return false;
    }
    for (size_t i = 0; i < stamp_length; ++i) {
        const bool digit = name[i] >= '0' && name[i] <= '9';
        if (PATTERN[i] == 'd' ? !digit : name[i] != PATTERN[i]) {
            return false;
        }
    }
    const std::string rest(name + stamp_length, length - stamp_length - suffix_length);
    candidate.number = 1;
    if (!rest.empty()) {
        // Two digits at most, which covers the "_99" where write_first stops and keeps stoi in
        // range. A lone "_" is refused.
        if (rest.size() > 3 || rest[0] != '_' ||
            rest.find_first_not_of("0123456789", 1) != std::string::npos || rest.size() < 2) {
            return false;
        }
        candidate.number = std::stoi(rest.substr(1));
    }
    candidate.stamp.assign(name, stamp_length);
    candidate.name = name;
    return true;
}

// Sorts the later stamp first and, within one second, the higher number, so "_2" stands before the
// file with no number.
static bool newer(const Candidate &a, const Candidate &b) {
    return a.stamp != b.stamp ? a.stamp > b.stamp : a.number > b.number;
}

// Said once in a run: the start screens look again each time they come up.
static void tell_unreadable() {
    static bool told = false;
    // Relies on errno as opendir left it, so nothing may be called in between. A missing games/
    // only means nothing was saved yet and is passed over in silence.
    if (errno == ENOENT || told) {
        return;
    }
    told = true;
    const std::string line =
        std::string("no game to continue: ") + RECORDS_DIR + ": " + std::strerror(errno);
    log_line(line.c_str());
}

// Newest first. However many games lie there, only the newest `keep` names are held.
static std::vector<Candidate> newest_candidates(size_t keep) {
    std::vector<Candidate> newest;
    DIR *dir = opendir(RECORDS_DIR);
    if (dir == nullptr) {
        tell_unreadable();
        return newest;
    }
    for (const dirent *entry = readdir(dir); entry != nullptr; entry = readdir(dir)) {
        Candidate candidate;
        if (!record_candidate(entry->d_name, candidate)) {
            continue;
        }
        // readdir gives names in no set order, so newest is kept sorted throughout: a name that
        // belongs beyond keep is dropped at once, and one put in before that pushes out the
        // oldest.
        const auto at = std::upper_bound(newest.begin(), newest.end(), candidate, newer);
        if (static_cast<size_t>(at - newest.begin()) < keep) {
            newest.insert(at, candidate);
            if (newest.size() > keep) {
                newest.pop_back();
            }
        }
    }
    closedir(dir);
    return newest;
}

bool find_unfinished(int kind) {
    bool any = false;
    for (const Candidate &candidate : newest_candidates(RECORD_FILES_MAX)) {
        const std::string path = std::string(RECORDS_DIR) + "/" + candidate.name;
        const char *why = load(path.c_str(), found);
        if (why != nullptr) {
            const std::string line = "record " + path + " skipped: " + why;
            log_line(line.c_str());
            continue;
        }
        // A good record of the other kind, a finished one or one with no moves is passed over
        // without a log line. Stopping at the first match leaves it in found.
        if (found.header.kind == kind && found.result == RECORD_RESULTS[0] &&
            !found.moves.empty()) {
            any = true;
            break;
        }
    }
    // Loading has played games on the shared state. The reset loses nothing, since found keeps the
    // moves as text.
    new_history();
    return any;
}

// Call only after find_unfinished returned true. The replay's count is not looked at, because load
// has already played these same moves to the end.
void continue_unfinished() {
    replay(found);
    resume_record(found.header, found.name);
}

std::vector<RecordListing> list_records() {
    std::vector<RecordListing> listed;
    Loaded record;
    for (const Candidate &candidate : newest_candidates(SIZE_MAX)) {
        RecordListing entry{std::string(RECORDS_DIR) + "/" + candidate.name, nullptr, {}, "", 0};
        entry.why = load(entry.path.c_str(), record);
        if (entry.why == nullptr) {
            // Copied only for a good record; otherwise the header stays zeroed, the result empty
            // and the moves 0.
            entry.header = record.header;
            entry.result = record.result;
            entry.moves = static_cast<int>(record.moves.size());
        }
        listed.push_back(entry);
    }
    new_history();
    return listed;
}
