/*
 * Works out where the picture lies on the screen and maps screen points back to its pixels.
 * set_placement stores the result for the input thread; picture_point loads it, maps the point and
 * rejects the border.
 */
#include "display.h"

// Read by the mouse callback on the library's input thread while the main thread switches modes.
static std::atomic<int> placed_factor{1};
static std::atomic<int> placed_left{0};
static std::atomic<int> placed_top{0};

// The tighter direction decides: 1920 x 1080 fits 3 times across but 2 down, so the factor is 2. A
// screen smaller than the picture still gets 1.
int fitting_scale(int width, int height) {
    const int across = width / DISPLAY_WIDTH;
    const int down = height / DISPLAY_HEIGHT;
    const int factor = across < down ? across : down;
    return factor > 1 ? factor : 1;
}

// At factor 2 on 1920 x 1080 the picture starts at (320, 60). On a screen smaller than the scaled
// picture the offsets turn negative and its edges are cut evenly.
Placement place_picture(int screen_width, int screen_height, int factor) {
    return {factor, (screen_width - DISPLAY_WIDTH * factor) / 2,
            (screen_height - DISPLAY_HEIGHT * factor) / 2};
}

// Rounded down, so that the border's first pixel left of or above the picture is -1, not 0.
static int floor_divide(int value, int divisor) {
    // With a divisor of 2, -1 gives -1 and -3 gives -2. Plain division would turn -1 into 0 and
    // count a border pixel as part of the picture.
    return value >= 0 ? value / divisor : -((-value + divisor - 1) / divisor);
}

void screen_to_picture(const Placement &placement, int x, int y, int *picture_x, int *picture_y) {
    *picture_x = floor_divide(x - placement.left, placement.factor);
    *picture_y = floor_divide(y - placement.top, placement.factor);
}

// Relies on the rounding down above to tell the left and top border from pixel 0.
bool inside_picture(int picture_x, int picture_y) {
    return picture_x >= 0 && picture_x < DISPLAY_WIDTH && picture_y >= 0 &&
           picture_y < DISPLAY_HEIGHT;
}

Placement current_placement() {
    return {placed_factor.load(), placed_left.load(), placed_top.load()};
}

void set_placement(const Placement &placement) {
    placed_factor.store(placement.factor);
    placed_left.store(placement.left);
    placed_top.store(placement.top);
}

bool picture_point(int x, int y, int *picture_x, int *picture_y) {
    int mapped_x = 0;
    int mapped_y = 0;
    screen_to_picture(current_placement(), x, y, &mapped_x, &mapped_y);
    if (!inside_picture(mapped_x, mapped_y)) {
        return false;
    }
    *picture_x = mapped_x;
    *picture_y = mapped_y;
    return true;
}
