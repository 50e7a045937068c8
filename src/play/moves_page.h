#pragma once

// R on the play screen: the game's record as its file has it, the last move's line marked. ESC or
// R goes back to the board as it was.
void show_moves_page();
