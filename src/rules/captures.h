#pragma once

// One move takes at most one piece on each of its four sides.
constexpr int CAPTURE_MAX = 4;

// The squares the last resolve_captures emptied, in the order it took them.
extern int captured_squares[CAPTURE_MAX];
extern int captured_count;

// Off while past moves are replayed, so a take-back or a continued game sets off no bursts.
extern bool capture_bursts;

constexpr char TAKEN_BY_WHITE[] = "a brown piece taken by white";
constexpr char HAS_BEEN_TAKEN_BY_WHITE[] = "a brown piece has been taken by white";
constexpr char TAKEN_BY_BROWN[] = "a white piece taken by brown";
constexpr char HAS_BEEN_TAKEN_BY_BROWN[] = "a white piece has been taken by brown";

struct CornerRule {
    int to_square;
    int victim;
    int partner;
    const char *white_message;
    const char *brown_message;
};

// Next to each corner the corner itself would be the partner, so these checks replace it.
constexpr CornerRule CORNER_RULES[] = {
    // corner 0
    {1, 11, 22, TAKEN_BY_WHITE, TAKEN_BY_BROWN},
    {2, 1, 11, TAKEN_BY_WHITE, TAKEN_BY_BROWN},
    {11, 1, 2, TAKEN_BY_WHITE, TAKEN_BY_BROWN},
    {22, 11, 1, TAKEN_BY_WHITE, HAS_BEEN_TAKEN_BY_BROWN},
    // corner 10
    {9, 21, 32, TAKEN_BY_WHITE, TAKEN_BY_BROWN},
    {8, 9, 21, HAS_BEEN_TAKEN_BY_WHITE, HAS_BEEN_TAKEN_BY_BROWN},
    {21, 9, 8, TAKEN_BY_WHITE, HAS_BEEN_TAKEN_BY_BROWN},
    {32, 21, 9, TAKEN_BY_WHITE, TAKEN_BY_BROWN},
    // corner 110
    {111, 99, 88, TAKEN_BY_WHITE, HAS_BEEN_TAKEN_BY_BROWN},
    {112, 111, 99, TAKEN_BY_WHITE, TAKEN_BY_BROWN},
    {99, 111, 112, TAKEN_BY_WHITE, TAKEN_BY_BROWN},
    {88, 99, 111, HAS_BEEN_TAKEN_BY_WHITE, TAKEN_BY_BROWN},
    // corner 120
    {119, 109, 98, TAKEN_BY_WHITE, TAKEN_BY_BROWN},
    {118, 119, 109, HAS_BEEN_TAKEN_BY_WHITE, HAS_BEEN_TAKEN_BY_BROWN},
    {109, 119, 118, TAKEN_BY_WHITE, TAKEN_BY_BROWN},
    {98, 109, 119, HAS_BEEN_TAKEN_BY_WHITE, HAS_BEEN_TAKEN_BY_BROWN},
};

// Removes the enemy pieces enclosed by the piece that just arrived on to_square; the side
// that moved is still brown_to_move. Each capture counts, bursts the swarms and sets event_line.
void resolve_captures();

// The three regions, each with its own fixed checks and wording.
void capture_edge_row();    // rows 0 and 10, corners excluded
void capture_edge_column(); // columns 0 and 10, rows 1 to 9
void capture_inside();      // everything else

// Three checks of a second-ring square, (victim, partner) pairs in the order they are made.
void capture_three(int victim1, int partner1, int victim2, int partner2, int victim3, int partner3);
