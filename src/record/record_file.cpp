#include "record_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "history.h"
#include "rules/board.h"
#include "rules/game_state.h"
#include "rules/log.h"

RecordHeader record_header;
char record_name[RECORD_NAME_SIZE];

const char *const RECORD_EVENTS[2] = {"Stenvarda, two players", "Stenvarda, against the computer"};
const char *const RECORD_RESULTS[3] = {"*", "1-0", "0-1"};

// Games started in the same second before names run out; beyond that the game is not saved.
static const int SAME_SECOND_MAX = 99;
static const char PART_SUFFIX[] = ".part";

static std::string name_stem;
static bool failing = false;
static bool read_only = false;
static char viewed_path[RECORD_PATH_SIZE];

// A name with a quote or a line break would break the tag it stands in.
static void copy_player(char *to, const char *from) {
    std::snprintf(to, PLAYER_NAME_SIZE, "%s", from);
    for (char *at = to; *at != '\0'; ++at) {
        if (*at == '"' || *at == '\\' || static_cast<unsigned char>(*at) < ' ') {
            *at = '?';
        }
    }
}

// Names the record by the time it starts, with no file yet.
static void stamp_record(int kind, const char *white, const char *brown) {
    record_header.kind = kind;
    copy_player(record_header.white, white);
    copy_player(record_header.brown, brown);
    record_header.hints = 0;
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    std::strftime(record_header.date, sizeof record_header.date, "%Y.%m.%d", &local);
    std::strftime(record_header.time, sizeof record_header.time, "%H:%M:%S", &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d_%H-%M-%S", &local);
    name_stem = std::string(RECORDS_DIR) + "/" + stamp;
    record_name[0] = '\0';
    failing = false;
    read_only = false;
}

void start_record(int kind, const char *white, const char *brown) {
    new_history();
    stamp_record(kind, white, brown);
    record_header.branch[0] = '\0';
}

void resume_record(const RecordHeader &header, const char *name) {
    record_header = header;
    std::snprintf(record_name, sizeof record_name, "%s", name);
    failing = false;
    read_only = false;
}

void view_record(const RecordHeader &header, const char *path) {
    record_header = header;
    std::snprintf(viewed_path, sizeof viewed_path, "%s", path);
    record_name[0] = '\0';
    failing = false;
    read_only = true;
}

bool record_read_only() {
    return read_only;
}

// A path too long for a tag is named by its file alone.
void branch_record(int kind, const char *white, const char *brown) {
    stamp_record(kind, white, brown);
    const char *slash = std::strrchr(viewed_path, '/');
    const bool fits = std::strlen(viewed_path) < sizeof record_header.branch;
    const std::string name = fits || slash == nullptr ? viewed_path : slash + 1;
    std::snprintf(record_header.branch, sizeof record_header.branch, "%s",
                  name.substr(0, sizeof record_header.branch - 1).c_str());
}

static void append_tag(std::string &text, const char *name, const char *value) {
    text += '[';
    text += name;
    text += " \"";
    text += value;
    text += "\"]\n";
}

std::string record_text() {
    const char *result = RECORD_RESULTS[game_result == RESULT_WHITE_WINS   ? 1
                                        : game_result == RESULT_BROWN_WINS ? 2
                                                                           : 0];
    std::string text;
    append_tag(text, "Event", RECORD_EVENTS[record_header.kind]);
    append_tag(text, "Date", record_header.date);
    append_tag(text, "Time", record_header.time);
    append_tag(text, "White", record_header.white);
    append_tag(text, "Brown", record_header.brown);
    append_tag(text, "Result", result);
    if (record_header.branch[0] != '\0') {
        append_tag(text, "Branch", record_header.branch);
    }
    if (record_header.hints > 0) {
        append_tag(text, "Hints", std::to_string(record_header.hints).c_str());
    }
    text += '\n';
    for (int ply = 0; ply < history_length; ++ply) {
        char move[MOVE_TEXT_SIZE];
        format_move(history_moves[ply], move);
        if (ply % 2 == 0) {
            text += std::to_string(ply / 2 + 1) + ". ";
        } else {
            text += ' ';
        }
        text += move;
        if (ply % 2 == 1 || ply == history_length - 1) {
            text += '\n';
        }
    }
    text += result;
    text += '\n';
    return text;
}

static bool write_all(int file, const std::string &text) {
    size_t written = 0;
    while (written < text.size()) {
        const ssize_t now = write(file, text.data() + written, text.size() - written);
        if (now < 0 && errno == EINTR) {
            continue;
        }
        if (now < 0) {
            return false;
        }
        if (now == 0) {
            errno = EIO;
            return false;
        }
        written += static_cast<size_t>(now);
    }
    return true;
}

// Written whole and flushed to the disk before it takes the record's name; created afresh, so
// nothing already there, a link least of all, is written through.
static bool write_part(const char *part, const std::string &text) {
    const int file = open(part, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (file < 0) {
        return false;
    }
    const bool written = write_all(file, text) && fsync(file) == 0;
    int error = errno;
    const bool closed = close(file) == 0;
    if (written && closed) {
        return true;
    }
    if (written) {
        error = errno;
    }
    unlink(part);
    errno = error;
    return false;
}

// The rename is made lasting by flushing the directory; a file system that cannot is no failure.
static void sync_dir() {
    const int dir = open(RECORDS_DIR, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        fsync(dir);
        close(dir);
    }
}

static std::string part_name(const std::string &name) {
    return name + PART_SUFFIX;
}

// A link never replaces a file, so a name taken by another game in the same second is seen.
static bool write_first(const std::string &text) {
    for (int number = 1; number <= SAME_SECOND_MAX; ++number) {
        const std::string name =
            name_stem + (number == 1 ? "" : "_" + std::to_string(number)) + RECORD_SUFFIX;
        const std::string part = part_name(name);
        if (!write_part(part.c_str(), text)) {
            if (errno == EEXIST) {
                continue;
            }
            return false;
        }
        const bool linked = link(part.c_str(), name.c_str()) == 0;
        const int link_errno = errno;
        unlink(part.c_str());
        if (linked) {
            sync_dir();
            std::snprintf(record_name, sizeof record_name, "%s", name.c_str());
            return true;
        }
        if (link_errno != EEXIST) {
            errno = link_errno;
            return false;
        }
    }
    errno = EEXIST;
    return false;
}

static bool write_again(const std::string &text) {
    const std::string part = part_name(record_name);
    // Left by a crash of this game: the name is this game's own.
    unlink(part.c_str());
    if (!write_part(part.c_str(), text)) {
        return false;
    }
    if (rename(part.c_str(), record_name) != 0) {
        const int rename_errno = errno;
        unlink(part.c_str());
        errno = rename_errno;
        return false;
    }
    sync_dir();
    return true;
}

bool save_record() {
    if (read_only) {
        return true;
    }
    // When it cannot be made, the write that follows fails and tells why.
    mkdir(RECORDS_DIR, 0755);
    const std::string text = record_text();
    const bool saved = record_name[0] == '\0' ? write_first(text) : write_again(text);
    if (!saved && !failing) {
        char line[160];
        std::snprintf(line, sizeof line, "game not saved: %s: %s",
                      record_name[0] != '\0' ? record_name : RECORDS_DIR, std::strerror(errno));
        log_line(line);
    }
    failing = !saved;
    return saved;
}
