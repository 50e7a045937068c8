#pragma once

// The board cursor's keys as read from the library's keyboard buffer (scancode in the high byte,
// character below): the arrow keys, not the keypad's, step it; a column letter and a row number
// type a square; Enter and Space act. Alt+Enter is the screen's, not the board's.

// True when the key asks for the cursor's square to be acted on as a click there.
bool board_cursor_key(int code);
