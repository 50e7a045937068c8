/*
 * Writes a text log that never holds up the caller: if the file cannot be opened, the line is
 * silently dropped.
 */
#include "log.h"

#include <cstdio>

bool log_paused = false;

void log_line(const char *text) {
    if (log_paused) {
        return;
    }
    FILE *file = std::fopen(LOG_FILE_NAME, "a");
    if (file == nullptr) {
        return;
    }
    std::fprintf(file, "%s\n", text);
    std::fclose(file);
}

void empty_log() {
    FILE *file = std::fopen(LOG_FILE_NAME, "w");
    if (file != nullptr) {
        std::fclose(file);
    }
}
