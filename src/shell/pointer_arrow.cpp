#include "pointer_arrow.h"

#include "asset_table.h"
#include "assets.h"
#include "display/display.h"
#include "fatal.h"

// The picture's copy the arrow is drawn on; made on first use.
static BITMAP *frame = nullptr;

void present_with_arrow(BITMAP *picture) {
    if (frame == nullptr) {
        frame = create_bitmap_ex(8, DISPLAY_WIDTH, DISPLAY_HEIGHT);
        if (frame == nullptr) {
            die_in_text_mode("Couldn't create the pointer's picture");
        }
    }
    blit(picture, frame, 0, 0, 0, 0, DISPLAY_WIDTH, DISPLAY_HEIGHT);
    int x = 0;
    int y = 0;
    pointer_position(&x, &y);
    // The tip is the hot spot; on the border around the picture nothing can show it.
    if (inside_picture(x, y)) {
        draw_sprite(frame, asset_bitmap(ASSET_POINTER), x, y);
    }
    present_picture(frame);
}

void destroy_arrow_frame() {
    if (frame != nullptr) {
        destroy_bitmap(frame);
        frame = nullptr;
    }
}
