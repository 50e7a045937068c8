#include "move_validation.h"

#include "board.h"

int validate_move() { return NOT_VALID; }
