// Where the scaled picture lies on screens of today's sizes, and which picture pixel a screen
// point falls on.

#include "display/display.h"

#include <gtest/gtest.h>

namespace {

// A size in screen pixels to fit the picture into, and the factor expected for it.
struct Fit {
    int width;
    int height;
    int factor;
};

TEST(FittingScale, IsTheLargestWholeFactorThatFitsAndAtLeastOne) {
    // The smaller of the two quotients decides: 3840 / 640 is 6 but 2160 / 480 is 4.5, so the
    // factor is 4. At 1280 x 959 one missing row keeps it at 1, and 639 x 479 still gives 1 though
    // the picture does not fit.
    const Fit fits[] = {
        {640, 480, 1},
        {639, 479, 1},
        {1280, 959, 1},
        {1280, 960, 2},
        {1920, 1080, 2},
        {2560, 1440, 3},
        {3840, 2160, 4},
        {1920, 480, 1},
        {1024, 1920, 1},
        // A window on 1920 x 1080 still fits at 2x with room for a title bar and a panel, not
        // on 1280 x 1024.
        {1920, 1080 - DISPLAY_WINDOW_ROOM, 2},
        {1280, 1024 - DISPLAY_WINDOW_ROOM, 1},
    };
    for (const Fit &fit : fits) {
        EXPECT_EQ(fitting_scale(fit.width, fit.height), fit.factor)
            << fit.width << "x" << fit.height;
    }
}

TEST(PlacePicture, CentresThePictureOnBlack) {
    struct Case {
        int width;
        int height;
        int factor;
        int left;
        int top;
    };
    // Each offset is half of what the scaled picture leaves free: (1920 - 2 * 640) / 2 = 320 and
    // (1080 - 2 * 480) / 2 = 60. The odd pixel left over at 1921 x 1081 is dropped, so the offsets
    // stay the same.
    const Case cases[] = {
        {640, 480, 1, 0, 0},       {1280, 960, 2, 0, 0},      {1920, 1080, 2, 320, 60},
        {3840, 2160, 4, 640, 120}, {1920, 1080, 1, 640, 300}, {1921, 1081, 2, 320, 60},
    };
    for (const Case &c : cases) {
        const Placement placed = place_picture(c.width, c.height, c.factor);
        EXPECT_EQ(placed.factor, c.factor);
        EXPECT_EQ(placed.left, c.left) << c.width << "x" << c.height << " at " << c.factor;
        EXPECT_EQ(placed.top, c.top) << c.width << "x" << c.height << " at " << c.factor;
    }
}

TEST(ScreenToPicture, EachScreenPixelOfAPictureSquareGivesThatPixelAndTheBorderNone) {
    // 2x on 1920 x 1080: the picture covers 320..1599 across and 60..1019 down.
    const Placement placed{2, 320, 60};
    struct Case {
        int x;
        int y;
        bool inside;
        int picture_x;
        int picture_y;
    };
    // Points left of or above the picture must round down: 319 is -1 from the edge, and -1 / 2 in
    // plain C++ division would give 0, making a border point hit column 0.
    const Case cases[] = {
        {320, 60, true, 0, 0},        {321, 61, true, 0, 0},        {322, 62, true, 1, 1},
        {1599, 1019, true, 639, 479}, {1000, 500, true, 340, 220},  {319, 60, false, -1, 0},
        {320, 59, false, 0, -1},      {1600, 500, false, 640, 220}, {900, 1020, false, 290, 480},
        {0, 0, false, -160, -30},
    };
    for (const Case &c : cases) {
        int x = 0;
        int y = 0;
        screen_to_picture(placed, c.x, c.y, &x, &y);
        EXPECT_EQ(x, c.picture_x) << c.x << "," << c.y;
        EXPECT_EQ(y, c.picture_y) << c.x << "," << c.y;
        EXPECT_EQ(inside_picture(x, y), c.inside) << c.x << "," << c.y;
    }
}

TEST(PicturePoint, MapsThroughThePlacementOnShowAndLeavesBorderPointsAlone) {
    set_placement({4, 640, 120});
    // Starting values that neither expected result equals, so an output left unwritten shows.
    int x = -7;
    int y = -7;
    // The + 3 picks the last screen column of the 4-wide square, which still belongs to picture
    // column 100.
    EXPECT_TRUE(picture_point(640 + 4 * 100 + 3, 120 + 4 * 50, &x, &y));
    EXPECT_EQ(x, 100);
    EXPECT_EQ(y, 50);
    EXPECT_FALSE(picture_point(639, 500, &x, &y));
    EXPECT_EQ(x, 100) << "nothing stored for the border";
    // The placement outlives each call, so the same two variables now map one to one: 639 is the
    // last column and 640 the first outside.
    set_placement({1, 0, 0});
    EXPECT_TRUE(picture_point(639, 479, &x, &y));
    EXPECT_EQ(x, 639);
    EXPECT_FALSE(picture_point(640, 0, &x, &y));
}

} // namespace
