#pragma once

#include <string>

// The player's lasting choices: lines of key=value in one small file. A line starting with # is a
// comment; keys and values are plain printable text without spaces around them.

// Larger files are no settings file of this game.
constexpr long SETTINGS_MAX_BYTES = 4096;

// $XDG_CONFIG_HOME/stenvarda/settings, or ~/.config/stenvarda/settings; empty without either.
std::string settings_path();

// Replaces the settings with those in `text`; false, and no settings, when it is damaged.
bool parse_settings(const std::string &text);
// The settings as the file holds them.
std::string settings_text();

// Reads the file at `path`. A missing file gives no settings; a damaged or unreadable one gives
// none and one log line.
void load_settings(const std::string &path);
// Writes the file whole or not at all, making its directory; false, and a log line, if not.
bool save_settings(const std::string &path);

// The value of `key`, or empty.
std::string setting(const std::string &key);
void set_setting(const std::string &key, const std::string &value);
