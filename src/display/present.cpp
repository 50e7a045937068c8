#include <allegro.h>

#include "display.h"

// Made on first use; without memory for it the screen keeps its last picture.
static BITMAP *blank = nullptr;

void present_picture(BITMAP *picture) {
    blit(picture, screen, 0, 0, 0, 0, DISPLAY_WIDTH, DISPLAY_HEIGHT);
    count_frame(pace_clock());
}

void present_blank() {
    if (blank == nullptr) {
        blank = create_bitmap(DISPLAY_WIDTH, DISPLAY_HEIGHT);
        if (blank == nullptr) {
            return;
        }
        clear_bitmap(blank);
    }
    present_picture(blank);
}

void destroy_blank() {
    if (blank != nullptr) {
        destroy_bitmap(blank);
        blank = nullptr;
    }
}
