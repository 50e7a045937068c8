#include "shell/pages.h"

#include "play/input.h"

#include "shell/asset_table.h"
#include "shell/assets.h"

#include <gtest/gtest.h>

namespace {

constexpr int BACKDROP_COLOUR = 7;
constexpr int OVERLAY_COLOURS[3] = {21, 22, 23};
constexpr int MASK_COLOUR = 0;

DATAFILE fake_assets[ASSET_COUNT + 1];

// A solid overlay of its full box size with a transparent square at its top-left corner.
BITMAP *make_overlay(int colour) {
    BITMAP *overlay = create_bitmap(OVERLAY_WIDTH, OVERLAY_HEIGHT);
    clear_to_color(overlay, colour);
    rectfill(overlay, 0, 0, 9, 9, MASK_COLOUR);
    return overlay;
}

class PagesTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        ASSERT_EQ(allegro_init(), 0);
        install_keyboard();
        install_timer();
        set_color_depth(8);
        ASSERT_EQ(set_gfx_mode(GFX_AUTODETECT_WINDOWED, 640, 480, 0, 0), 0) << allegro_error;
        BITMAP *backdrop = create_bitmap(640, 480);
        clear_to_color(backdrop, BACKDROP_COLOUR);
        fake_assets[ASSET_BACKDROP].dat = backdrop;
        fake_assets[ASSET_PAGE_1_OVERLAY].dat = make_overlay(OVERLAY_COLOURS[0]);
        fake_assets[ASSET_PAGE_2_OVERLAY].dat = make_overlay(OVERLAY_COLOURS[1]);
        fake_assets[ASSET_PAGE_3_OVERLAY].dat = make_overlay(OVERLAY_COLOURS[2]);
        fake_assets[ASSET_COUNT].type = DAT_END;
        assets = fake_assets;
        create_pages();
        compose_pages();
    }

    static void TearDownTestSuite() {
        destroy_pages();
        allegro_exit();
    }
};

TEST_F(PagesTest, EachPageIsTheBackdropWithItsOwnOverlayMaskedAt40_100) {
    BITMAP *pages[3] = {info_page_1, info_page_2, info_page_3};
    for (int i = 0; i < 3; i++) {
        SCOPED_TRACE(i + 1);
        BITMAP *page = pages[i];
        EXPECT_EQ(getpixel(page, 39, 100), BACKDROP_COLOUR);
        EXPECT_EQ(getpixel(page, 40, 99), BACKDROP_COLOUR);
        EXPECT_EQ(getpixel(page, 580, 300), BACKDROP_COLOUR);
        EXPECT_EQ(getpixel(page, 45, 105), BACKDROP_COLOUR) << "index 0 must be transparent";
        EXPECT_EQ(getpixel(page, 50, 100), OVERLAY_COLOURS[i]);
        EXPECT_EQ(getpixel(page, 40, 110), OVERLAY_COLOURS[i]);
        EXPECT_EQ(getpixel(page, 579, 479), OVERLAY_COLOURS[i]);
    }
}

// Keys are fed to the buffer and key[] by hand, presses to the mouse callback, as the drivers
// would: the page's bookkeeping alone, without waiting on a real page.
TEST_F(PagesTest, OnlyANewKeyOrPressAnswersAPage) {
    const int esc = (KEY_ESC << 8) | 27;
    const int space = (KEY_SPACE << 8) | ' ';

    // A key typed before the page is dropped; the key that opened it repeats while held.
    simulate_keypress(space);
    key[KEY_ESC] = 1;
    start_page_wait();
    EXPECT_FALSE(keypressed());
    EXPECT_EQ(page_answered(), 0);
    simulate_keypress(esc);
    EXPECT_EQ(page_answered(), 0) << "a repeat of the held key";
    EXPECT_FALSE(keypressed()) << "the repeat must not reach the menu";
    simulate_keypress(esc);
    key[KEY_ESC] = 0;
    EXPECT_EQ(page_answered(), 0) << "a repeat queued just before the release";
    EXPECT_EQ(page_answered(), 0);

    // Pressed again after its release, it is a new key. It goes back from the page and no
    // further: the menu never sees it.
    key[KEY_ESC] = 1;
    simulate_keypress(esc);
    EXPECT_EQ(page_answered(), 1);
    EXPECT_FALSE(keypressed()) << "the ESC that closed the page would close the menu too";
    key[KEY_ESC] = 0;

    // Another key while one is held answers, and is gone too: Space would press the menu's lit
    // button and open the page again.
    key[KEY_ESC] = 1;
    start_page_wait();
    simulate_keypress(esc);
    simulate_keypress(space);
    EXPECT_EQ(page_answered(), 1);
    EXPECT_FALSE(keypressed()) << "the Space that closed the page would press a menu button";
    key[KEY_ESC] = 0;
}

TEST_F(PagesTest, APressAnswersAPageOnlyIfItBeganAfterThePageDid) {
    note_mouse_event(MOUSE_FLAG_LEFT_DOWN);
    start_page_wait();
    note_mouse_event(MOUSE_FLAG_MOVE);
    note_mouse_event(MOUSE_FLAG_LEFT_UP);
    EXPECT_EQ(page_answered(), 0);
    note_mouse_event(MOUSE_FLAG_RIGHT_DOWN);
    EXPECT_EQ(page_answered(), 1);
    EXPECT_FALSE(keypressed());
}

} // namespace
