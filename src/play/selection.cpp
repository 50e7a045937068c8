/*
 * Turns clicks into a move in two steps: with no piece selected a click picks one, and with one
 * selected it names the destination. The selection lives in shared state, where from_square,
 * selected_kind and the highlight are set together and to_square follows with the second click. A
 * legal move only starts a slide here; it is committed when the slide arrives. A refused move
 * keeps the selection, so the next click can try another square.
 */
#include "selection.h"

#include <cstdio>

#include "hit_test.h"
#include "play_state.h"
#include "rules/board.h"
#include "rules/game_state.h"
#include "rules/move_validation.h"
#include "shell/asset_table.h"
#include "sound/sound.h"

static void highlight_click() {
    highlight_x = click_x;
    highlight_y = click_y;
}

static void clear_highlight() {
    highlight_x = 0;
    highlight_y = 0;
}

// The kind is remembered here because start_slide needs it for slide_kind once the destination is
// known.
static void select_piece(int kind, const char *message) {
    from_square = square_at_click();
    piece_selected = 1;
    selected_kind = kind;
    highlight_click();
    set_text_line(event_line, message);
}

// White may select its own pieces and the king. A click that finds none of the three pieces
// matches no branch and leaves everything as it was.
static void handle_selection_click() {
    const int piece = piece_at_click();
    if (brown_to_move == 0) {
        if (piece == PIECE_WHITE) {
            select_piece(SLIDE_WHITE, "selected a white piece");
        } else if (piece == PIECE_KING) {
            select_piece(SLIDE_KING, "selected the white king");
        } else if (piece == PIECE_BROWN) {
            set_text_line(event_line, "Not your piece!");
        }
    } else {
        if (piece == PIECE_BROWN) {
            select_piece(SLIDE_BROWN, "selected a brown piece");
        } else if (piece == PIECE_KING) {
            // The king is highlighted, but piece_selected stays 0, so the next click is again a
            // selection.
            highlight_click();
            set_text_line(event_line, "you won't win by just selecting the king");
        } else if (piece == PIECE_WHITE) {
            set_text_line(event_line, "Not your piece!");
        }
    }
}

// The piece stays in its origin cell during the glide: draw_x and draw_y start at that cell's
// home, and step_slide moves them until they equal the destination's home. from_square and
// to_square must stay unchanged until then.
static void start_slide() {
    Cell &origin = board[from_square];
    origin.target_x = board[to_square].home_x;
    origin.target_y = board[to_square].home_y;
    origin.draw_x = origin.home_x;
    origin.draw_y = origin.home_y;
    slide_kind = selected_kind;
    piece_selected = 0;
    set_text_line(event_line, "");
    clear_highlight();
}

// The event line's few words on why the rules refused a move.
static const char *refusal_words(int reason) {
    switch (reason) {
    case REFUSAL_NOT_STRAIGHT:
        return "not in a straight line";
    case REFUSAL_BLOCKED:
        return "the path is blocked";
    default:
        return "only the king may stop there";
    }
}

static void say_refused(bool brown) {
    char line[TEXT_LINE_SIZE];
    std::snprintf(line, sizeof line, "illegal move by %s: %s", brown ? "brown" : "white",
                  refusal_words(refusal_reason));
    set_text_line(event_line, line);
}

static void handle_destination_click() {
    // A click off the board is ignored and keeps the selection.
    if (piece_at_click() == OFF_BOARD) {
        return;
    }
    to_square = square_at_click();
    const int result = validate_move();
    const bool brown = brown_to_move == 1;
    if (result == MOVE_OK) {
        start_slide();
    } else if (result == MOVE_CANCELLED) {
        set_text_line(event_line,
                      brown ? "brown cancelled selection" : "white cancelled selection");
        piece_selected = 0;
        clear_highlight();
    } else {
        say_refused(brown);
        play_sound(ASSET_REFUSED_SOUND);
    }
}

void handle_pending_click() {
    if (quit_requested == 0 && game_result == RESULT_NONE && slide_kind == SLIDE_NONE &&
        click_pending == 1) {
        handle_click();
    }
}

void handle_click() {
    if (piece_selected == 0) {
        handle_selection_click();
    } else {
        handle_destination_click();
    }
}
