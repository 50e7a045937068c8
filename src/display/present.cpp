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

// What the X port's screen shows, so that only the rows that changed are widened and sent: a
// waiting screen then costs next to nothing, and a play screen only its moving rows.
static unsigned char shown_rows[DISPLAY_HEIGHT][DISPLAY_WIDTH];
static std::uint32_t shown_colours[PAL_SIZE];
static Placement shown_placement;
static bool shown_valid = false;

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

// Each picture row from `first` to before `last` is widened once and then copied to the factor's
// other rows.
static void expand_rows(BITMAP *picture, BITMAP *into, const Placement &placement, int first,
                        int last) {
    const int factor = placement.factor;
    const size_t row_bytes = static_cast<size_t>(DISPLAY_WIDTH) * factor * sizeof(std::uint32_t);
    for (int y = first; y < last; ++y) {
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

static void expand(BITMAP *picture, BITMAP *into, const Placement &placement) {
    expand_rows(picture, into, placement, 0, DISPLAY_HEIGHT);
}

void forget_shown_rows() {
    shown_valid = false;
}

static bool row_shown(BITMAP *picture, int y, bool whole) {
    return !whole && std::memcmp(picture->line[y], shown_rows[y], DISPLAY_WIDTH) == 0;
}

// Widens and sends each run of rows that differs from what the screen shows.
static void send_changed_rows(BITMAP *picture, const Placement &placement) {
    const bool whole = !shown_valid || placement.factor != shown_placement.factor ||
                       placement.left != shown_placement.left ||
                       placement.top != shown_placement.top ||
                       std::memcmp(screen_colours, shown_colours, sizeof shown_colours) != 0;
    int runs[DISPLAY_HEIGHT][2];
    int run_count = 0;
    acquire_screen();
    for (int y = 0; y < DISPLAY_HEIGHT;) {
        if (row_shown(picture, y, whole)) {
            ++y;
            continue;
        }
        const int first = y;
        while (y < DISPLAY_HEIGHT && !row_shown(picture, y, whole)) {
            std::memcpy(shown_rows[y], picture->line[y], DISPLAY_WIDTH);
            ++y;
        }
        expand_rows(picture, screen, placement, first, y);
        runs[run_count][0] = first;
        runs[run_count][1] = y;
        ++run_count;
    }
    release_screen();
    std::memcpy(shown_colours, screen_colours, sizeof shown_colours);
    shown_placement = placement;
    shown_valid = true;
    const int factor = placement.factor;
    for (int i = 0; i < run_count; ++i) {
        _xwin_update_screen(placement.left, placement.top + runs[i][0] * factor,
                            DISPLAY_WIDTH * factor, (runs[i][1] - runs[i][0]) * factor);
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
    if (bitmap_color_depth(screen) == 8 && placement.factor == 1) {
        // The library's stretch is much slower than its copy at the same size.
        blit(picture, screen, 0, 0, placement.left, placement.top, width, height);
    } else if (bitmap_color_depth(screen) == 8) {
        stretch_blit(picture, screen, 0, 0, DISPLAY_WIDTH, DISPLAY_HEIGHT, placement.left,
                     placement.top, width, height);
    } else if (widens_into_screen()) {
        map_palette();
        send_changed_rows(picture, placement);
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
