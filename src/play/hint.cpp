#include "hint.h"

#include <allegro.h>

#include <cstdio>

#include "display/display.h"
#include "game_loop.h"
#include "play_state.h"
#include "record/history.h"
#include "record/record_file.h"
#include "rules/board.h"
#include "rules/game_state.h"
#include "screen_layout.h"

static constexpr int NO_HINT = -1;

// The number of moves on the board when the hint was asked for and when it was shown.
static int asked_at = NO_HINT;
static int shown_at = NO_HINT;
static int hint_from = 0;
static int hint_to = 0;
static long long shown_since = 0;

void note_hint_asked() {
    asked_at = history_length;
}

void show_hint(int from, int to) {
    if (asked_at != history_length || game_result != RESULT_NONE) {
        return;
    }
    hint_from = from;
    hint_to = to;
    shown_at = history_length;
    shown_since = pace_clock();
    char from_name[SQUARE_NAME_SIZE];
    char to_name[SQUARE_NAME_SIZE];
    square_name(from, from_name);
    square_name(to, to_name);
    char line[TEXT_LINE_SIZE];
    std::snprintf(line, sizeof line, "hint: %s-%s", from_name, to_name);
    set_text_line(event_line, line);
    ++record_header.hints;
    // Before the first move there is no file yet; the first save writes the count.
    if (history_length > 0 && !save_record()) {
        set_text_line(notice_line, NOT_SAVED_NOTICE);
    }
}

void clear_hint() {
    asked_at = NO_HINT;
    shown_at = NO_HINT;
}

// A square outline two pixels wide, inside a dark one.
static void mark_square(int square) {
    constexpr int INSET = 4;
    const int left = BOARD_LEFT + square_column(square) * SQUARE_PIXELS + INSET;
    const int top = BOARD_TOP + square_row(square) * SQUARE_PIXELS + INSET;
    const int right = left + SQUARE_PIXELS - 1 - 2 * INSET;
    const int bottom = top + SQUARE_PIXELS - 1 - 2 * INSET;
    rect(back_buffer, left - 1, top - 1, right + 1, bottom + 1, COLOUR_LEGAL_MARK_EDGE);
    rect(back_buffer, left, top, right, bottom, COLOUR_LEGAL_MARK);
    rect(back_buffer, left + 1, top + 1, right - 1, bottom - 1, COLOUR_LEGAL_MARK);
    rect(back_buffer, left + 2, top + 2, right - 2, bottom - 2, COLOUR_LEGAL_MARK_EDGE);
}

void draw_hint() {
    if (shown_at != history_length || slide_kind != SLIDE_NONE ||
        pace_clock() - shown_since >= HINT_MICROSECONDS) {
        return;
    }
    mark_square(hint_from);
    mark_square(hint_to);
}
