#include "shell/pages.h"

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

// With a key already waiting when the pause ends, the page is never drawn and the key survives.
TEST_F(PagesTest, WaitingKeyEndsThePageBeforeItIsDrawnAndStaysBuffered) {
    clear_to_color(screen, BACKDROP_COLOUR);
    clear_keybuf();
    simulate_keypress((KEY_SPACE << 8) | ' ');
    show_page(info_page_1);
    ASSERT_TRUE(keypressed());
    EXPECT_EQ(readkey() & 0xff, ' ');
    for (int y = 0; y < 480; y += 7) {
        for (int x = 0; x < 640; x += 7) {
            ASSERT_EQ(getpixel(screen, x, y), 0) << "at " << x << ", " << y;
        }
    }
}

} // namespace
