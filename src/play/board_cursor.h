#pragma once

// The square the keys point at. The arrow keys step it and a typed name ("e7" then Enter) puts it
// on a square; acting on it is what a click on its square does.

// The cursor's square, or -1 before a key has placed it in this game.
extern int cursor_square;
// Drawn only once a key has moved it, and hidden again when the mouse moves.
extern bool cursor_shown;

// A new game: the cursor is placed afresh by the first key, and nothing is typed.
void reset_board_cursor();

// Steps the shown cursor by whole squares; it stops at the board's edges. A hidden cursor is
// shown where it is instead, or, the first time in a game, on the king or a piece of the side to
// move.
void step_board_cursor(int columns, int rows);

void hide_board_cursor();

// A character typed towards a square's name. A column letter starts a new name; anything else
// makes what is typed no name, so that Enter ignores it.
void type_square_character(int character);

// Enter: with a square's name typed, puts the cursor there and shows it; with nothing typed,
// keeps the shown cursor. True when the cursor's square is to be acted on; a bad name is dropped.
bool enter_typed_square();

// Space: true when there is a shown cursor to act on. Drops a half-typed name.
bool act_on_shown_cursor();

// Aims the click at the middle of the cursor's square.
void aim_at_cursor();
