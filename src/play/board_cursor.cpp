/*
 * Keeps a board cursor moved by keys and a buffer of characters typed towards a square's name.
 * Letters and digits gather in typed until enter_typed_square parses them; a step, Space or a new
 * column letter drops them. typed_bad marks input that can no longer name a square. Wherever
 * cursor_shown becomes true here, cursor_square holds a real square, which aim_at_cursor relies
 * on.
 */
#include "board_cursor.h"

#include "play_state.h"
#include "record/notation.h"
#include "rules/board.h"
#include "rules/game_state.h"

int cursor_square = -1;
bool cursor_shown = false;

// A square's name as typed so far; longer than any name, so "a123" is no name rather than "a12".
static constexpr int TYPED_SIZE = SQUARE_NAME_SIZE + 1;
static char typed[TYPED_SIZE];
static int typed_length = 0;
static bool typed_bad = false;

static void forget_typed() {
    typed_length = 0;
    typed_bad = false;
}

void reset_board_cursor() {
    cursor_square = -1;
    cursor_shown = false;
    forget_typed();
}

// The king for white; for brown its first piece in reading order.
static int start_square() {
    const int piece = brown_to_move == 1 ? PIECE_BROWN : PIECE_KING;
    for (int square = 0; square < SQUARE_COUNT; ++square) {
        if (board[square].piece == piece) {
            return square;
        }
    }
    return THRONE;
}

static int clamp_to_board(int value) {
    return value < 0 ? 0 : value >= BOARD_SIDE ? BOARD_SIDE - 1 : value;
}

void step_board_cursor(int columns, int rows) {
    forget_typed();
    if (cursor_square < 0) {
        cursor_square = start_square();
    } else if (cursor_shown) {
        // Column and row are clamped separately, so a step left from column 0 gives -1, then 0,
        // and stays in its row instead of wrapping into the row above.
        const int column = clamp_to_board(square_column(cursor_square) + columns);
        const int row = clamp_to_board(square_row(cursor_square) + rows);
        cursor_square = row * BOARD_SIDE + column;
    }
    cursor_shown = true;
}

void hide_board_cursor() {
    cursor_shown = false;
}

void type_square_character(int character) {
    if (character >= 'A' && character <= 'Z') {
        character += 'a' - 'A';
    }
    if (character >= 'a' && character < 'a' + BOARD_SIDE) {
        forget_typed();
    } else if (character < '0' || character > '9' || typed_length == 0) {
        // A digit before any letter lands here too: "7" leaves typed_length at 0 but sets
        // typed_bad, so Enter rejects it instead of acting on the shown cursor.
        typed_bad = true;
        return;
    }
    // One place stays free for the terminator that enter_typed_square writes.
    if (typed_length + 1 >= TYPED_SIZE) {
        typed_bad = true;
        return;
    }
    typed[typed_length++] = static_cast<char>(character);
}

bool enter_typed_square() {
    if (typed_length == 0 && !typed_bad) {
        return cursor_shown;
    }
    typed[typed_length] = '\0';
    const char *text = typed;
    const int square = typed_bad ? -1 : parse_square(&text);
    forget_typed();
    if (square < 0 || *text != '\0') {
        return false;
    }
    cursor_square = square;
    cursor_shown = true;
    return true;
}

bool act_on_shown_cursor() {
    forget_typed();
    return cursor_shown;
}

void aim_at_cursor() {
    click_x = BOARD_LEFT + square_column(cursor_square) * SQUARE_PIXELS + SQUARE_PIXELS / 2;
    click_y = BOARD_TOP + square_row(cursor_square) * SQUARE_PIXELS + SQUARE_PIXELS / 2;
}
