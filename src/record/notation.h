#pragma once

#include "rules/captures.h"

// Squares are named as players read the board: columns a-k from the left, rows 1-11 from the
// bottom, so the top-left square is a11 and the throne f6. A move reads "e7-e10", its captures
// follow after "x" joined by "/" ("c5-c8xc9/d8") and a winning move ends with "++".

constexpr int SQUARE_NAME_SIZE = 4;
// Four captures and the win mark fit with room to spare.
constexpr int MOVE_TEXT_SIZE = 32;

struct Move {
    int from;
    int to;
    int captured[CAPTURE_MAX];
    int captured_count;
    bool wins;
};

void square_name(int square, char *name);

// Reads a square name at *text and moves past it; -1 when none is there.
int parse_square(const char **text);

// Captures are written sorted by column, then row, whatever order the rules took them in.
void format_move(const Move &move, char *text);

// Reads a whole move text; false unless it is one move and nothing else.
bool parse_move(const char *text, Move &move);
