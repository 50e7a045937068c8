#pragma once

#include <allegro.h>

// Shows a DISPLAY_WIDTH x DISPLAY_HEIGHT picture with the arrow of the datafile drawn over it at
// the pointer, while the pointer is on the picture; the picture itself is left as it is.
void present_with_arrow(BITMAP *picture);
void destroy_arrow_frame();
