#include <allegro.h>

#include <cstdint>
#include <cstring>

#include "display.h"

// The library's X port sends a changed part of its screen to the display with this; its own
// drawing calls it after each change, and the header does not declare it.
extern "C" void _xwin_update_screen(int x, int y, int width, int height);

// Made on first use; without memory for it the screen keeps its last picture.
static BITMAP *blank = nullptr;
static BITMAP *last_shown = nullptr;
// The scaled picture in the screen's colours, copied to the screen in one piece; remade when the
// factor or the screen's depth changes.
static BITMAP *scaled = nullptr;

// Each palette index as the screen's colour, for the palette on show.
static std::uint32_t screen_colours[PAL_SIZE];

static void map_palette() {
    PALETTE palette;
    get_palette(palette);
    for (int i = 0; i < PAL_SIZE; ++i) {
        screen_colours[i] = static_cast<std::uint32_t>(makecol32(
            _rgb_scale_6[palette[i].r], _rgb_scale_6[palette[i].g], _rgb_scale_6[palette[i].b]));
    }
}

static BITMAP *scaled_bitmap(int factor) {
    const int width = DISPLAY_WIDTH * factor;
    if (scaled != nullptr && scaled->w == width && bitmap_color_depth(scaled) == 32) {
        return scaled;
    }
    if (scaled != nullptr) {
        destroy_bitmap(scaled);
    }
    scaled = create_bitmap_ex(32, width, DISPLAY_HEIGHT * factor);
    return scaled;
}

// Each picture row is widened once and then copied to the factor's other rows.
static void expand(BITMAP *picture, BITMAP *into, const Placement &placement) {
    const int factor = placement.factor;
    const size_t row_bytes = static_cast<size_t>(DISPLAY_WIDTH) * factor * sizeof(std::uint32_t);
    for (int y = 0; y < DISPLAY_HEIGHT; ++y) {
        const unsigned char *from = picture->line[y];
        unsigned char *const *rows = into->line + placement.top + y * factor;
        auto *to = reinterpret_cast<std::uint32_t *>(rows[0]) + placement.left;
        for (int x = 0; x < DISPLAY_WIDTH; ++x) {
            const std::uint32_t colour = screen_colours[from[x]];
            for (int copy = 0; copy < factor; ++copy) {
                *to++ = colour;
            }
        }
        for (int copy = 1; copy < factor; ++copy) {
            std::memcpy(reinterpret_cast<std::uint32_t *>(rows[copy]) + placement.left,
                        reinterpret_cast<std::uint32_t *>(rows[0]) + placement.left, row_bytes);
        }
    }
}

// On the X port's own 32-bit screen the picture is widened straight into the screen's rows, which
// saves a copy of the whole scaled picture per frame.
static bool widens_into_screen() {
    return gfx_driver != nullptr && gfx_driver->id == GFX_XWINDOWS &&
           bitmap_color_depth(screen) == 32 && is_linear_bitmap(screen) && screen->x_ofs == 0 &&
           screen->y_ofs == 0;
}

void present_picture(BITMAP *picture) {
    const Placement placement = current_placement();
    const int width = DISPLAY_WIDTH * placement.factor;
    const int height = DISPLAY_HEIGHT * placement.factor;
    if (bitmap_color_depth(screen) == 8) {
        stretch_blit(picture, screen, 0, 0, DISPLAY_WIDTH, DISPLAY_HEIGHT, placement.left,
                     placement.top, width, height);
    } else if (widens_into_screen()) {
        map_palette();
        acquire_screen();
        expand(picture, screen, placement);
        release_screen();
        _xwin_update_screen(placement.left, placement.top, width, height);
    } else if (BITMAP *into = scaled_bitmap(placement.factor); into != nullptr) {
        map_palette();
        expand(picture, into, {placement.factor, 0, 0});
        blit(into, screen, 0, 0, placement.left, placement.top, width, height);
    }
    last_shown = picture;
    count_frame(pace_clock());
}

BITMAP *shown_picture() {
    return last_shown;
}

void present_blank() {
    if (blank == nullptr) {
        blank = create_bitmap_ex(8, DISPLAY_WIDTH, DISPLAY_HEIGHT);
        if (blank == nullptr) {
            return;
        }
        clear_bitmap(blank);
    }
    present_picture(blank);
}

void destroy_blank() {
    if (last_shown == blank) {
        last_shown = nullptr;
    }
    if (blank != nullptr) {
        destroy_bitmap(blank);
        blank = nullptr;
    }
    if (scaled != nullptr) {
        destroy_bitmap(scaled);
        scaled = nullptr;
    }
}
