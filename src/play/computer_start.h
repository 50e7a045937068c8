#pragma once

// The start screen of a game against the computer: the side and the strength, chosen with the
// mouse or with W/B and 1/2/3, the last choice offered again. A click on the board or Enter
// starts the game with that choice and remembers it; 1 then, 0 when ESC or a close leaves it.
int choose_computer_game();
