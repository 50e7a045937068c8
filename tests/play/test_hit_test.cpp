#include <gtest/gtest.h>

#include "play/hit_test.h"
#include "play_fixture.h"

namespace {

struct HitCase {
    int x;
    int y;
    int square; // -1: outside the board area
};

// The board's pixels run from 40 to 391, but x = 40 and y = 40 count as outside.
const HitCase HIT_CASES[] = {
    {41, 41, 0},   {71, 71, 0},    {72, 41, 1},     {41, 72, 11},   {200, 200, THRONE},
    {391, 41, 10}, {41, 391, 110}, {391, 391, 120}, {40, 41, -1},   {41, 40, -1},
    {40, 40, -1},  {392, 391, -1}, {391, 392, -1},  {392, 200, -1}, {200, 392, -1},
    {0, 0, -1},    {639, 479, -1}, {450, 70, -1},   {216, 438, -1},
};

TEST(HitTest, ClickMapsToSquareOrOffBoard) {
    setup_board();
    // A distinct code per square shows which cell piece_at_click read.
    for (int square = 0; square < SQUARE_COUNT; ++square) {
        board[square].piece = 1000 + square;
    }
    for (const HitCase &c : HIT_CASES) {
        SCOPED_TRACE(testing::Message() << "click (" << c.x << ", " << c.y << ")");
        click_x = c.x;
        click_y = c.y;
        if (c.square < 0) {
            EXPECT_EQ(piece_at_click(), OFF_BOARD);
        } else {
            EXPECT_EQ(piece_at_click(), 1000 + c.square);
            EXPECT_EQ(square_at_click(), c.square);
        }
    }
}

} // namespace
