#pragma once

// Judges the move from from_square to to_square: MOVE_OK, MOVE_CANCELLED or NOT_VALID.
int validate_move();
