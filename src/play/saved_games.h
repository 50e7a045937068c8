#pragma once

// G on the two-player start screen: the saved games in games/, newest first, one to open. True
// when one was opened on the board, to be looked through; false when the list was left.
bool choose_saved_game();

// Opens the record at path on the board to be looked through. Null when it is open, else why not.
const char *open_saved_game(const char *path);
