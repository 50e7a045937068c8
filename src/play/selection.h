#pragma once

// Handles the polled click, unless ESC was polled, the game is decided or a slide runs:
// such clicks are dropped, not kept for a later pass.
void handle_pending_click();

// Turns the click at click_x, click_y into a selection, a cancel or the start of a slide.
void handle_click();
