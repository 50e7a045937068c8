#pragma once

// Game state shared by the rules and the play screen. Start values are zero / empty.

extern int brown_to_move;
extern int from_square;
extern int to_square;
extern int slide_direction;
extern int game_result;
extern int brown_taken;
extern int white_taken;

// Room for the longest message, "illegal move by brown: only the king may stop there", and its
// terminator.
constexpr int TEXT_LINE_SIZE = 52;

extern char turn_line[TEXT_LINE_SIZE];
extern char result_line[TEXT_LINE_SIZE];
extern char event_line[TEXT_LINE_SIZE];
extern char notice_line[TEXT_LINE_SIZE];

// Replaces the whole text of a line; a message that does not fit is cut, never overflows.
void set_text_line(char *line, const char *text);

// A fresh game: the starting position, white to move, empty trays, no result and no event.
void reset_game_state();
