#include "win.h"

#include "board.h"

int check_win() { return RESULT_NONE; }
