#include "hit_test.h"

int piece_at_click() { return OFF_BOARD; }

int square_at_click() { return 0; }
