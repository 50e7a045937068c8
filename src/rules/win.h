#pragma once

// Judges the board after a move; stores and returns the new game_result.
int check_win();
