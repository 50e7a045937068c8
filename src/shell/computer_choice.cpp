#include "computer_choice.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

// Written beside the choice and renamed over it once complete, so a full disk never leaves half a
// file.
static const char *const COMPUTER_CHOICE_PART_NAME = "computer.part.txt";

static const char *const SIDE_NAMES[] = {"white", "brown"};
// By level.
static const char *const LEVEL_NAMES[] = {"easy", "normal", "hard"};

// The position of `word` in `names`, or -1.
template <int N> static int find_name(const char *const (&names)[N], const char *word) {
    for (int i = 0; i < N; ++i) {
        if (std::strcmp(names[i], word) == 0) {
            return i;
        }
    }
    return -1;
}

ComputerChoice load_computer_choice() {
    std::FILE *file = std::fopen(COMPUTER_CHOICE_FILE_NAME, "r");
    if (file == nullptr) {
        return COMPUTER_CHOICE_DEFAULT;
    }
    char text[64] = "";
    const size_t length = std::fread(text, 1, sizeof text - 1, file);
    std::fclose(file);
    text[length] = '\0';
    char side[16] = "";
    char level[16] = "";
    char more[2] = "";
    if (std::sscanf(text, "%15s %15s %1s", side, level, more) != 2) {
        return COMPUTER_CHOICE_DEFAULT;
    }
    const int brown = find_name(SIDE_NAMES, side);
    const int strength = find_name(LEVEL_NAMES, level);
    if (brown < 0 || strength < 0) {
        return COMPUTER_CHOICE_DEFAULT;
    }
    return ComputerChoice{brown, strength};
}

void save_computer_choice(const ComputerChoice &choice) {
    char text[32];
    const int length = std::snprintf(text, sizeof text, "%s %s\n", SIDE_NAMES[choice.player_brown],
                                     LEVEL_NAMES[choice.level]);
    // Made afresh, so that a link planted under the part file's name is never written through.
    std::remove(COMPUTER_CHOICE_PART_NAME);
    const int part = open(COMPUTER_CHOICE_PART_NAME, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (part < 0) {
        return;
    }
    const bool written = write(part, text, length) == length;
    const bool closed = close(part) == 0;
    if (!written || !closed ||
        std::rename(COMPUTER_CHOICE_PART_NAME, COMPUTER_CHOICE_FILE_NAME) != 0) {
        std::remove(COMPUTER_CHOICE_PART_NAME);
    }
}
