#pragma once

// Take-back and put-back on the play screen, and the record written after every change. The keys
// are queued as they come; while a glide runs they wait and act once its move is committed.

constexpr int RECORD_KEY_NONE = 0;
constexpr int RECORD_KEY_TAKE_BACK = 1;
constexpr int RECORD_KEY_PUT_BACK = 2;
constexpr int RECORD_KEY_TO_START = 3; // every move taken back
constexpr int RECORD_KEY_TO_END = 4;   // every move put back

// Taps beyond this many waiting for one glide are dropped.
constexpr int RECORD_KEY_QUEUE_SIZE = 16;

void queue_record_key(int action);
void forget_record_keys();

// Carries out the queued keys in order unless a glide runs. Each that changes the board clears
// the selection and saves the record. 1 when the board changed.
int act_on_record_keys();

// Called after the live commit: notes the move and saves the record. A move made in a saved game
// being looked through starts a record of its own, branched from that game.
void record_committed_move();

// Saves the record; when it cannot, the notice line says so and play goes on.
void save_game_record();

// Shows the outcome of a save on the notice line.
void report_save(bool saved);
