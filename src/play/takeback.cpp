/*
 * Queues the take-back and put-back keys and carries them out between slides, saving the record
 * after each change. Keys collect in a fixed array until act_on_record_keys runs with no slide in
 * progress; it passes them in order to step, which works through the history functions, and then
 * empties the queue. Against the computer one step back also covers the reply, while with two
 * players it is a single move.
 */
#include "takeback.h"

#include <cstring>

#include "play_state.h"
#include "record/history.h"
#include "record/record_file.h"
#include "rules/board.h"
#include "rules/game_state.h"

static int queued[RECORD_KEY_QUEUE_SIZE];
static int queued_count = 0;

void queue_record_key(int action) {
    if (action != RECORD_KEY_NONE && queued_count < RECORD_KEY_QUEUE_SIZE) {
        queued[queued_count++] = action;
    }
}

void forget_record_keys() {
    queued_count = 0;
}

static bool players_turn() {
    return (brown_to_move == 1) == game_players.player_is_brown;
}

static bool take_back_move() {
    return game_players.record_kind == RECORD_COMPUTER ? take_back_own(game_players.player_is_brown)
                                                       : take_back();
}

// Against the computer its reply comes back with the player's move.
static bool put_back_move() {
    if (!put_back()) {
        return false;
    }
    // With the player as white, putting back ply 0 leaves brown to move, so the loop puts back the
    // computer's ply 1 as well. It stops when the player is to move, the game is decided or
    // nothing is left.
    while (game_players.record_kind == RECORD_COMPUTER && !players_turn() &&
           game_result == RESULT_NONE && put_back()) {
    }
    return true;
}

// After a change from_square may hold another piece or none, so a selection must not outlive it.
static void clear_selection() {
    piece_selected = 0;
    selected_kind = SLIDE_NONE;
    highlight_x = 0;
    highlight_y = 0;
}

// The whole-game keys repeat the single step until it fails and report whether at least one
// worked. Against the computer with the player as brown, going to the start leaves ply 0 on the
// board, since take_back_own finds no brown move before it.
static bool step(int action) {
    switch (action) {
    case RECORD_KEY_TAKE_BACK:
        return take_back_move();
    case RECORD_KEY_PUT_BACK:
        return put_back_move();
    default: {
        bool moved = false;
        while (action == RECORD_KEY_TO_START ? take_back_move() : put_back_move()) {
            moved = true;
        }
        return moved;
    }
    }
}

int act_on_record_keys() {
    if (slide_kind != SLIDE_NONE) {
        return 0;
    }
    int changed = 0;
    for (int i = 0; i < queued_count; ++i) {
        const bool back = queued[i] == RECORD_KEY_TAKE_BACK || queued[i] == RECORD_KEY_TO_START;
        if (step(queued[i])) {
            clear_selection();
            save_game_record();
            changed = 1;
        } else {
            set_text_line(event_line, back ? "no move to take back" : "no move to put back");
        }
    }
    queued_count = 0;
    return changed;
}

// A move past the history's room cannot be written, and the record on the disk stops before it.
void record_committed_move() {
    if (record_read_only()) {
        branch_record(RECORD_TWO_PLAYERS, PLAYER_NAME, PLAYER_NAME);
    }
    if (note_move()) {
        save_game_record();
    } else {
        set_text_line(notice_line, NOT_SAVED_NOTICE);
    }
}

void save_game_record() {
    report_save(save_record());
}

// A later save that works makes the notice of an earlier failure untrue.
void report_save(bool saved) {
    if (!saved) {
        set_text_line(notice_line, NOT_SAVED_NOTICE);
    } else if (std::strcmp(notice_line, NOT_SAVED_NOTICE) == 0) {
        // Another notice, such as the screenshot's, is left standing.
        set_text_line(notice_line, "");
    }
}
