#pragma once

// Composes one frame in back_buffer and shows it.
void render_frame();

// Draws the captured pieces beside the board.
void draw_trays();
