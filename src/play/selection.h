#pragma once

// Turns the click at click_x, click_y into a selection, a cancel or the start of a slide.
void handle_click();
