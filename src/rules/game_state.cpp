#include "game_state.h"

#include <cstdio>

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
