#pragma once

// What piece_at_click gives for a click outside the board area; no piece code equals it.
constexpr int OFF_BOARD = '!';

// The piece code under click_x, click_y, or OFF_BOARD.
int piece_at_click();

// The square under click_x, click_y; meaningful only inside the board area.
int square_at_click();
