#pragma once

// Makes the move from from_square to to_square on the board: judges the win, takes the captures
// when the game goes on and passes the turn. The live game bursts the swarms for its captures;
// a replay of past moves passes false.
void commit_move(bool bursts);
