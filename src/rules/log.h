#pragma once

// The diagnostic log in the working directory.
constexpr const char *LOG_FILE_NAME = "loki.txt";

// While set, log_line writes nothing: moves checked again on a replay were logged when played.
extern bool log_paused;

// Appends one line; the file is opened and closed per call so nothing is lost on a crash.
void log_line(const char *text);

// Truncates the log once at start-up.
void empty_log();
