#include "settings.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>

#include "rules/log.h"

static std::map<std::string, std::string> settings;

static const char *const SETTINGS_DIRECTORY = "stenvarda";
static const char *const SETTINGS_FILE = "settings";
// As many links in a row as the system itself follows.
static const int LINK_HOPS_MAX = 40;

std::string settings_path() {
    // A relative XDG_CONFIG_HOME is invalid and is ignored.
    const char *config_home = std::getenv("XDG_CONFIG_HOME");
    std::string base;
    if (config_home != nullptr && config_home[0] == '/') {
        base = config_home;
    } else {
        const char *home = std::getenv("HOME");
        if (home == nullptr || home[0] == '\0') {
            return "";
        }
        base = std::string(home) + "/.config";
    }
    return base + "/" + SETTINGS_DIRECTORY + "/" + SETTINGS_FILE;
}

static bool plain(const std::string &word) {
    if (word.empty() || word.front() == ' ' || word.back() == ' ') {
        return false;
    }
    for (const char c : word) {
        if (static_cast<unsigned char>(c) < ' ' || c == 0x7f) {
            return false;
        }
    }
    return true;
}

// Keys that earlier versions wrote under other names: the value is read once under the old name
// and written back under the new one. The new name wins when a file holds both.
static void rename_old_keys() {
    static const char *const RENAMED[][2] = {{"computer_side", "player_side"}};
    for (const auto &[old_key, new_key] : RENAMED) {
        const auto old_entry = settings.find(old_key);
        if (old_entry == settings.end()) {
            continue;
        }
        settings.emplace(new_key, old_entry->second);
        settings.erase(old_entry);
    }
}

bool parse_settings(const std::string &text) {
    std::map<std::string, std::string> parsed;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            end = text.size();
        }
        const std::string line = text.substr(start, end - start);
        start = end + 1;
        if (line.empty() || line[0] == '#') {
            continue;
        }
        const size_t equals = line.find('=');
        if (equals == std::string::npos) {
            settings.clear();
            return false;
        }
        const std::string key = line.substr(0, equals);
        const std::string value = line.substr(equals + 1);
        if (!plain(key) || !plain(value) || key.find('=') != std::string::npos ||
            parsed.count(key) != 0) {
            settings.clear();
            return false;
        }
        parsed[key] = value;
    }
    settings = parsed;
    rename_old_keys();
    return true;
}

std::string settings_text() {
    std::string text;
    for (const auto &[key, value] : settings) {
        text += key + "=" + value + "\n";
    }
    return text;
}

static void log_fault(const char *what, const std::string &path) {
    log_line((std::string(what) + " " + path + "; using the defaults").c_str());
}

// Reads at most one byte past the largest settings file. Without blocking, so that a pipe at the
// path cannot hold the start up; anything but a file is refused. False, with why when it is more
// than a missing file, when there is nothing to read.
static bool read_file(const std::string &path, std::string &text, const char *&why) {
    const int file = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (file < 0) {
        why = errno == ENOENT ? nullptr : "couldn't read";
        return false;
    }
    struct stat status;
    if (fstat(file, &status) != 0) {
        why = "couldn't read";
    } else if (!S_ISREG(status.st_mode)) {
        why = "not a file at";
    } else {
        ssize_t now = -1;
        text.assign(SETTINGS_MAX_BYTES + 1, '\0');
        size_t got = 0;
        do {
            now = read(file, &text[got], text.size() - got);
            got += now > 0 ? static_cast<size_t>(now) : 0;
        } while (got < text.size() && (now > 0 || (now < 0 && errno == EINTR)));
        text.resize(got);
        why = now < 0 ? "couldn't read" : nullptr;
    }
    close(file);
    return why == nullptr;
}

void load_settings(const std::string &path) {
    settings.clear();
    if (path.empty()) {
        return;
    }
    std::string text;
    const char *why = nullptr;
    if (!read_file(path, text, why)) {
        if (why != nullptr) {
            log_fault(why, path);
        }
    } else if (text.size() > static_cast<size_t>(SETTINGS_MAX_BYTES) ||
               text.find('\0') != std::string::npos || !parse_settings(text)) {
        settings.clear();
        log_fault("damaged settings in", path);
    }
}

// Each missing directory on the way is made; one that exists is fine.
static bool make_directories(const std::string &path) {
    for (size_t slash = path.find('/', 1); slash != std::string::npos;
         slash = path.find('/', slash + 1)) {
        const std::string directory = path.substr(0, slash);
        if (mkdir(directory.c_str(), 0755) != 0 && errno != EEXIST) {
            return false;
        }
    }
    return true;
}

// Where a link at `path` leads, through links to links, whether or not the file there exists yet:
// a settings file kept elsewhere and linked in stays where its owner put it.
static std::string link_target(std::string path) {
    for (int hop = 0; hop < LINK_HOPS_MAX; ++hop) {
        struct stat status;
        if (lstat(path.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) {
            break;
        }
        std::string target(PATH_MAX, '\0');
        const ssize_t length = readlink(path.c_str(), &target[0], target.size());
        if (length <= 0 || static_cast<size_t>(length) >= target.size()) {
            break;
        }
        target.resize(static_cast<size_t>(length));
        if (target[0] != '/') {
            target = path.substr(0, path.rfind('/') + 1) + target;
        }
        path = target;
    }
    return path;
}

// Created afresh, so nothing already there, a planted link least of all, is written through.
static bool write_part(const std::string &part, const std::string &text) {
    // Left by a crash of this game, or planted: either way only the name is removed.
    unlink(part.c_str());
    const int file = open(part.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (file < 0) {
        return false;
    }
    size_t written = 0;
    while (written < text.size()) {
        const ssize_t now = write(file, text.data() + written, text.size() - written);
        if (now < 0 && errno == EINTR) {
            continue;
        }
        if (now <= 0) {
            break;
        }
        written += static_cast<size_t>(now);
    }
    const bool closed = close(file) == 0;
    if (written == text.size() && closed) {
        return true;
    }
    unlink(part.c_str());
    return false;
}

bool save_settings(const std::string &path) {
    if (path.empty()) {
        log_line("no place for the settings: neither XDG_CONFIG_HOME nor HOME is set");
        return false;
    }
    bool saved = make_directories(path);
    const std::string target = link_target(path);
    saved = saved && make_directories(target);
    const std::string part = target + ".part";
    if (saved && write_part(part, settings_text())) {
        saved = std::rename(part.c_str(), target.c_str()) == 0;
        if (!saved) {
            unlink(part.c_str());
        }
    } else {
        saved = false;
    }
    if (!saved) {
        log_line(("couldn't write the settings to " + target).c_str());
    }
    return saved;
}

std::string setting(const std::string &key) {
    const auto found = settings.find(key);
    return found != settings.end() ? found->second : "";
}

void set_setting(const std::string &key, const std::string &value) {
    settings[key] = value;
}
