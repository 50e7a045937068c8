/*
 * Converts squares and moves to text and back. A square is an index counted row by row from the
 * top left, while names number the rows from the bottom, and board_row translates between the two.
 * parse_square advances the caller's pointer past what it reads, which lets parse_move walk
 * through a whole move text piece by piece.
 */
#include "notation.h"

#include <algorithm>
#include <cstdio>

#include "rules/board.h"

static const char FIRST_COLUMN = 'a';

// It is its own inverse: on 11 rows, row 0 has number 11 and number 11 is row 0.
static int board_row(int number) {
    return BOARD_SIDE - number;
}

// name needs room for SQUARE_NAME_SIZE characters: a letter, up to two digits and the end mark.
// The tens digit can only be 1, as the numbers stop at 11.
void square_name(int square, char *name) {
    const int number = board_row(square_row(square));
    *name++ = static_cast<char>(FIRST_COLUMN + square_column(square));
    if (number >= 10) {
        *name++ = '1';
    }
    *name++ = static_cast<char>('0' + number % 10);
    *name = '\0';
}

// In "e7-e10" the column is 4 and number 7 is row 4, so the result is 4 * 11 + 4 = 48 and *text
// stops at the dash. On failure *text is not moved.
int parse_square(const char **text) {
    const char *at = *text;
    const int column = *at - FIRST_COLUMN;
    if (column < 0 || column >= BOARD_SIDE) {
        return -1;
    }
    ++at;
    // No leading zero: every square has exactly one name.
    if (*at < '1' || *at > '9') {
        return -1;
    }
    int number = *at++ - '0';
    // At most two digits are taken: "a100" reads as a10 and leaves a 0, which parse_move then
    // rejects.
    if (*at >= '0' && *at <= '9') {
        number = number * 10 + (*at++ - '0');
    }
    if (number > BOARD_SIDE) {
        return -1;
    }
    *text = at;
    return board_row(number) * BOARD_SIDE + column;
}

// Rows count downwards, so the larger row has the smaller number: c8 comes before c9.
static bool reading_order(int left, int right) {
    if (square_column(left) != square_column(right)) {
        return square_column(left) < square_column(right);
    }
    return square_row(left) > square_row(right);
}

void format_move(const Move &move, char *text) {
    char from[SQUARE_NAME_SIZE];
    char to[SQUARE_NAME_SIZE];
    square_name(move.from, from);
    square_name(move.to, to);
    int length = std::snprintf(text, MOVE_TEXT_SIZE, "%s-%s", from, to);
    // At most four: an insertion sort.
    int captured[CAPTURE_MAX];
    const int count = std::min(move.captured_count, CAPTURE_MAX);
    for (int i = 0; i < count; ++i) {
        int at = i;
        for (; at > 0 && reading_order(move.captured[i], captured[at - 1]); --at) {
            captured[at] = captured[at - 1];
        }
        captured[at] = move.captured[i];
    }
    for (int i = 0; i < count; ++i) {
        char name[SQUARE_NAME_SIZE];
        square_name(captured[i], name);
        length +=
            std::snprintf(text + length, MOVE_TEXT_SIZE - length, "%c%s", i == 0 ? 'x' : '/', name);
    }
    if (move.wins) {
        std::snprintf(text + length, MOVE_TEXT_SIZE - length, "++");
    }
}

bool parse_move(const char *text, Move &move) {
    // Zeroed first, so that a captured_count of 0 and a false wins mean the text did not give
    // them; play_text relies on this. After a failure move may be partly filled.
    move = Move{};
    move.from = parse_square(&text);
    if (move.from < 0 || *text++ != '-') {
        return false;
    }
    move.to = parse_square(&text);
    if (move.to < 0) {
        return false;
    }
    if (*text == 'x') {
        do {
            ++text;
            const int square = parse_square(&text);
            if (square < 0 || move.captured_count == CAPTURE_MAX) {
                return false;
            }
            move.captured[move.captured_count++] = square;
        } while (*text == '/');
    }
    if (text[0] == '+' && text[1] == '+') {
        move.wins = true;
        text += 2;
    }
    return *text == '\0';
}
