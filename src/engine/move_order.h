#pragma once

#include <cstdint>

#include "search.h"

// Moves in the order they are searched. The table's move comes first, before any other is
// generated, as it often cuts the node at once. The rest carry their order keys, a move in the
// low 16 bits: the best is picked move by move, as most nodes are cut after the first few, and
// the rest sorted once when it comes to that.
struct MovePicker {
    Move table_move; // MOVE_NONE when there is none, or it is not a move here
    bool generated;
    int64_t entries[MOVES_MAX];
    int count;
    int next;
};

void start_picking(MovePicker &picker, const Position &position, Move table_move);

// The next move to search at this ply, or MOVE_NONE once all have been.
Move next_move(const Searcher &searcher, const Position &position, int ply, MovePicker &picker);

// A quiet move that refuted the node: killers, counter-move and history learn it, and the
// quiet moves tried before it, which did not, lose some history.
void note_cutoff(Searcher &searcher, Move move, int depth, int ply, const Move *tried,
                 int tried_count);
