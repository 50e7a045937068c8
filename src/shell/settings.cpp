#include "settings.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>

#include "rules/log.h"

static std::map<std::string, std::string> settings;

static const char *const SETTINGS_DIRECTORY = "stenvarda";
static const char *const SETTINGS_FILE = "settings";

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

void load_settings(const std::string &path) {
    settings.clear();
    if (path.empty()) {
        return;
    }
    std::FILE *file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        if (errno != ENOENT) {
            log_fault("couldn't read", path);
        }
        return;
    }
    std::string text(SETTINGS_MAX_BYTES + 1, '\0');
    const size_t got = std::fread(&text[0], 1, text.size(), file);
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    text.resize(got);
    if (failed) {
        log_fault("couldn't read", path);
    } else if (got > static_cast<size_t>(SETTINGS_MAX_BYTES) ||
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

bool save_settings(const std::string &path) {
    if (path.empty()) {
        log_line("no place for the settings: neither XDG_CONFIG_HOME nor HOME is set");
        return false;
    }
    const std::string part = path + ".part";
    const std::string text = settings_text();
    bool saved = make_directories(path);
    if (saved) {
        std::FILE *file = std::fopen(part.c_str(), "wb");
        saved = file != nullptr;
        if (saved) {
            saved = std::fwrite(text.data(), 1, text.size(), file) == text.size();
            saved = std::fclose(file) == 0 && saved;
        }
        saved = saved && std::rename(part.c_str(), path.c_str()) == 0;
    }
    if (!saved) {
        std::remove(part.c_str());
        log_line(("couldn't write the settings to " + path).c_str());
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
