#pragma once

// Why the rules refuse a move.
constexpr int REFUSAL_NONE = 0;
constexpr int REFUSAL_NOT_STRAIGHT = 1;
constexpr int REFUSAL_BLOCKED = 2;
constexpr int REFUSAL_RESERVED = 3;

// What the last NOT_VALID from validate_move was refused for.
extern int refusal_reason;

// Judges the move from from_square to to_square: MOVE_OK, MOVE_CANCELLED or NOT_VALID.
int validate_move();

// Whether the piece on `from` may move to `to`, judged as validate_move judges it, but without a
// log line or any change of state: for showing the legal moves.
bool move_allowed(int from, int to);
