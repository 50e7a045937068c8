#pragma once

// Composes one frame in back_buffer, shows it and advances the particles.
void render_frame();

// Draws the captured pieces beside the board.
void draw_trays();
