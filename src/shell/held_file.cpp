/*
 * Spells a descriptor as its /proc path, usable while it stays open.
 */
#include "held_file.h"

#include <cstdio>

void held_file_name(int fd, char (&name)[HELD_FILE_NAME_SIZE]) {
    std::snprintf(name, sizeof name, "/proc/self/fd/%d", fd);
}
