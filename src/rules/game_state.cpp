/*
 * Holds the globals in which a move, its outcome and its message lines are kept between calls.
 */
#include "game_state.h"

#include <cstdio>

#include "board.h"

int brown_to_move = 0;
int from_square = 0;
int to_square = 0;
int slide_direction = 0;
int game_result = 0;
int brown_taken = 0;
int white_taken = 0;

char turn_line[TEXT_LINE_SIZE];
char result_line[TEXT_LINE_SIZE];
char event_line[TEXT_LINE_SIZE];
char notice_line[TEXT_LINE_SIZE];

void set_text_line(char *line, const char *text) {
    std::snprintf(line, TEXT_LINE_SIZE, "%s", text);
}

// The selected squares, slide_direction, turn_line and notice_line keep their old values here.
void reset_game_state() {
    setup_board();
    brown_to_move = 0;
    game_result = RESULT_NONE;
    brown_taken = 0;
    white_taken = 0;
    set_text_line(result_line, "");
    set_text_line(event_line, "");
}
