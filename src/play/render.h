#pragma once

// Composes one frame in back_buffer and shows it.
void render_frame();

// Draws the pointer's dot into back_buffer at cursor_x, cursor_y; the start screens show it too.
void draw_cursor();

// Draws the captured pieces beside the board.
void draw_trays();
