// The picture on the game's screens: each of its pixels a square of the factor's size in its
// palette colour, centred, with black around it.

#include <allegro.h>
#include <gtest/gtest.h>

#include "display/display.h"

namespace {

// Both tests share one palette and one picture, made once before the first of them. The picture is
// a memory bitmap, so it survives each change of screen mode. The sizes expected below hold only
// on a 1920 x 1080 desktop.
class Present : public testing::Test {
  protected:
    static void SetUpTestSuite() {
        ASSERT_EQ(allegro_init(), 0);
        PALETTE palette;
        // Channels stay within 0..63, the range of an Allegro palette. Red and blue add up to 63
        // in each entry, so none is black and a picture pixel cannot pass for border.
        for (int i = 0; i < PAL_SIZE; ++i) {
            palette[i].r = i % 64;
            palette[i].g = (i * 7) % 64;
            palette[i].b = 63 - i % 64;
        }
        set_palette(palette);
        picture = create_bitmap_ex(8, DISPLAY_WIDTH, DISPLAY_HEIGHT);
        for (int y = 0; y < DISPLAY_HEIGHT; ++y) {
            for (int x = 0; x < DISPLAY_WIDTH; ++x) {
                // Indices run from 1 to 255 and change with each step across or down, so a picture
                // drawn one pixel off shows wrong colours.
                putpixel(picture, x, y, 1 + (x * 3 + y * 5) % 255);
            }
        }
    }

    // The colour the screen should show for a palette index, as the 8-bit channels of the palette.
    static int colour_of(int index) {
        // Reads the entry back from the current palette and widens 0..63 to 0..255, then packs it
        // for the screen's depth. A screen must be open before this is called.
        RGB entry;
        get_color(index, &entry);
        return makecol_depth(bitmap_color_depth(screen), _rgb_scale_6[entry.r],
                             _rgb_scale_6[entry.g], _rgb_scale_6[entry.b]);
    }

    static BITMAP *picture;
};

BITMAP *Present::picture = nullptr;

TEST_F(Present, FullScreenAtTwiceTheSizeOnA1920By1080Desktop) {
    // Asserted rather than expected, as the pixel reads below need an open screen.
    ASSERT_TRUE(open_screen({true, 0}));
    ASSERT_EQ(SCREEN_W, 1920);
    ASSERT_EQ(SCREEN_H, 1080);
    ASSERT_EQ(bitmap_color_depth(screen), DISPLAY_SCREEN_DEPTH);
    present_picture(picture);
    EXPECT_EQ(shown_picture(), picture);

    const int left = 320;
    const int top = 60;
    const int points[][2] = {{0, 0}, {1, 0}, {0, 1}, {639, 479}, {338, 211}, {100, 400}};
    for (const auto &point : points) {
        const int expected = colour_of(getpixel(picture, point[0], point[1]));
        // Checks all four screen pixels of the square: picture pixel 639,479 covers 1598..1599
        // across and 1018..1019 down.
        for (int j = 0; j < 2; ++j) {
            for (int i = 0; i < 2; ++i) {
                EXPECT_EQ(getpixel(screen, left + 2 * point[0] + i, top + 2 * point[1] + j),
                          expected)
                    << point[0] << "," << point[1] << " +" << i << "," << j;
            }
        }
    }
    const int black = makecol_depth(DISPLAY_SCREEN_DEPTH, 0, 0, 0);
    // The middle four points touch the picture's left, right, top and bottom edges from outside;
    // the other two are opposite screen corners.
    const int border[][2] = {{0, 0}, {319, 540}, {1600, 540}, {960, 59}, {960, 1020}, {1919, 1079}};
    for (const auto &point : border) {
        EXPECT_EQ(getpixel(screen, point[0], point[1]), black) << point[0] << "," << point[1];
    }
}

TEST_F(Present, WindowOfTheLargestSizeWithRoomLeftAndAtOneTimesWhenAsked) {
    ASSERT_TRUE(open_screen({false, 0}));
    EXPECT_EQ(SCREEN_W, 1280);
    EXPECT_EQ(SCREEN_H, 960);
    present_picture(picture);
    EXPECT_EQ(getpixel(screen, 1279, 959), colour_of(getpixel(picture, 639, 479)));

    // Opening again replaces the screen bitmap, so the picture has to be presented anew before its
    // pixels are read.
    ASSERT_TRUE(open_screen({false, 1}));
    EXPECT_EQ(SCREEN_W, 640);
    EXPECT_EQ(SCREEN_H, 480);
    present_picture(picture);
    EXPECT_EQ(getpixel(screen, 639, 0), colour_of(getpixel(picture, 639, 0)));
    EXPECT_EQ(current_screen_choice().full_screen, false);
}

} // namespace
