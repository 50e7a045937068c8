#include "pages.h"

#include "asset_table.h"
#include "assets.h"
#include "display/display.h"
#include "fatal.h"
#include "play/input.h"
#include "play/presses.h"
#include "play/screen_layout.h"
#include "pointer_arrow.h"

BITMAP *info_page_1 = nullptr;
BITMAP *info_page_2 = nullptr;
BITMAP *info_page_3 = nullptr;

static constexpr int OVERLAY_X = 40;
static constexpr int OVERLAY_Y = 100;

// Keys down since the page began to wait, and the presses counted by then.
static bool held_keys[KEY_MAX];
static unsigned presses_before = 0;

// The key that closed the page, or 0: it only goes back from the page, for the menu would take it
// as its own (ESC leaves it, Enter and Space press its lit button). The keys that switch the screen
// leave the page where it is.
static int closing_key = 0;

static BITMAP *create_page() {
    BITMAP *page = create_bitmap_ex(8, SCREEN_WIDTH, SCREEN_HEIGHT);
    if (page == nullptr) {
        die_in_text_mode("Couldn't create a page's bitmap");
    }
    return page;
}

void create_pages() {
    info_page_1 = create_page();
    info_page_2 = create_page();
    info_page_3 = create_page();
}

static void draw_backdrop(BITMAP *page) {
    blit(asset_bitmap(ASSET_BACKDROP), page, 0, 0, 0, 0, SCREEN_WIDTH, SCREEN_HEIGHT);
}

// The overlay box reaches below the page; the library clips it.
static void draw_overlay(BITMAP *page, int overlay) {
    masked_blit(asset_bitmap(overlay), page, 0, 0, OVERLAY_X, OVERLAY_Y, OVERLAY_WIDTH,
                OVERLAY_HEIGHT);
}

void compose_pages() {
    draw_backdrop(info_page_1);
    draw_backdrop(info_page_2);
    draw_backdrop(info_page_3);
    draw_overlay(info_page_1, ASSET_PAGE_1_OVERLAY);
    draw_overlay(info_page_2, ASSET_PAGE_2_OVERLAY);
    draw_overlay(info_page_3, ASSET_PAGE_3_OVERLAY);
}

void destroy_pages() {
    destroy_bitmap(info_page_1);
    destroy_bitmap(info_page_3);
    destroy_bitmap(info_page_2);
}

void start_page_wait() {
    clear_keybuf();
    closing_key = 0;
    for (int k = 0; k < KEY_MAX; k++) {
        held_keys[k] = key[k] != 0;
    }
    presses_before = button_presses.load();
}

static bool new_key_waiting() {
    while (keypressed()) {
        int scancode = 0;
        ureadkey(&scancode);
        if (is_screen_switch_key(scancode, key_shifts)) {
            continue;
        }
        if (scancode < 0 || scancode >= KEY_MAX || !held_keys[scancode]) {
            closing_key = scancode > 0 && scancode < KEY_MAX ? scancode : 0;
            return true;
        }
    }
    return false;
}

int page_answered() {
    if (button_presses.load() != presses_before || new_key_waiting()) {
        return 1;
    }
    // Only after the buffer, so that a repeat queued just before its key's release is dropped.
    for (int k = 0; k < KEY_MAX; k++) {
        held_keys[k] = held_keys[k] && key[k] != 0;
    }
    return 0;
}

void show_page(BITMAP *page) {
    present_blank();
    rest(SCREEN_PAUSE_MS);
    start_page_wait();
    begin_screen();
    while (page_answered() == 0 && close_requested.load() == 0) {
        wait_for_frame();
        present_with_arrow(page);
    }
    // Nor may the repeats of that key, held on, reach the menu.
    if (closing_key != 0) {
        wait_for_key_release(closing_key);
    }
    closing_key = 0;
    clear_keybuf();
    rest(SCREEN_PAUSE_MS);
}
