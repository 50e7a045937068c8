#pragma once

struct ThroneNeighbour {
    int king_square;
    int enclosing[3];
};

// Beside the throne three brown pieces suffice; the throne side is not looked at.
constexpr ThroneNeighbour THRONE_NEIGHBOURS[] = {
    {49, {38, 48, 50}},
    {59, {48, 58, 70}},
    {61, {50, 62, 72}},
    {71, {70, 72, 82}},
};

// Judges the board after a move; stores and returns the new game_result.
int check_win();
