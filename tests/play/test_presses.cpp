/*
 * Checks how mouse events turn into clicks: note_mouse_event queues left presses with their place
 * on the picture, and polls take them off one at a time, oldest first. The helpers play the driver
 * by setting mouse_x and mouse_y and then passing the event's flags. Each test starts with an
 * empty queue and an unscaled picture. The count in button_presses is not reset, so tests compare
 * it with an earlier reading.
 */
#include <allegro.h>
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "clicks_polled.h"
#include "display/display.h"
#include "play/input.h"
#include "play/play_state.h"
#include "play/presses.h"

// The mouse callback is fed the events the library would send, and polls are made in between as
// the play loop makes them: no driver, no display and no timing.
namespace {

// The position is set first because the event carries only flags.
void press_at(int x, int y) {
    mouse_x = x;
    mouse_y = y;
    note_mouse_event(MOUSE_FLAG_LEFT_DOWN);
}

void move_to(int x, int y) {
    mouse_x = x;
    mouse_y = y;
    note_mouse_event(MOUSE_FLAG_MOVE);
}

void release() {
    note_mouse_event(MOUSE_FLAG_LEFT_UP);
}

class Presses : public testing::Test {
  protected:
    void SetUp() override {
        // Scale 1 without an offset makes screen and picture pixels the same; the scaled test
        // leaves another placement behind.
        set_placement({1, 0, 0});
        forget_presses();
        click_x = click_y = -1;
    }
};

TEST_F(Presses, PressBetweenTwoPollsIsOneClickWhereTheButtonWentDown) {
    press_at(100, 120);
    // Moving before the release shows that the click keeps the place of the press.
    move_to(300, 310);
    release();
    EXPECT_EQ(clicks_polled(), (std::vector<Point>{{100, 120}}));
}

TEST_F(Presses, PressHeldAcrossPollsIsOneClick) {
    press_at(100, 120);
    EXPECT_EQ(clicks_polled(), (std::vector<Point>{{100, 120}}));
    for (int poll = 0; poll < 3; ++poll) {
        move_to(101 + poll, 120);
        EXPECT_EQ(clicks_polled(), std::vector<Point>{});
    }
    release();
    EXPECT_EQ(clicks_polled(), std::vector<Point>{});
}

TEST_F(Presses, TwoPressesBetweenPollsAreTwoClicksAtSuccessivePollsInOrder) {
    press_at(50, 60);
    release();
    press_at(70, 80);
    release();

    take_click();
    EXPECT_EQ(click_pending, 1);
    EXPECT_EQ(Point(click_x, click_y), Point(50, 60));
    take_click();
    EXPECT_EQ(click_pending, 1);
    EXPECT_EQ(Point(click_x, click_y), Point(70, 80));
    EXPECT_EQ(clicks_polled(), std::vector<Point>{});
}

TEST_F(Presses, OtherButtonsAreNoClicksButAllPressesAreCounted) {
    const unsigned before = button_presses.load();
    mouse_x = 100;
    mouse_y = 120;
    note_mouse_event(MOUSE_FLAG_RIGHT_DOWN);
    note_mouse_event(MOUSE_FLAG_RIGHT_UP);
    // Flags can be combined: a press that arrives together with a movement still counts.
    note_mouse_event(MOUSE_FLAG_MIDDLE_DOWN | MOUSE_FLAG_MOVE);
    EXPECT_EQ(clicks_polled(), std::vector<Point>{});
    // The right and the middle press make two; the right button's release adds nothing.
    EXPECT_EQ(button_presses.load() - before, 2u);

    press_at(10, 20);
    move_to(11, 20);
    release();
    EXPECT_EQ(button_presses.load() - before, 3u);
}

TEST_F(Presses, FullQueueKeepsTheEarliestPressesAndFreesItsSlotsOnceTaken) {
    std::vector<Point> expected;
    // The loop runs one past the queue's size, and that last press is the one dropped, not the
    // oldest.
    for (int i = 0; i <= PRESS_QUEUE_SIZE; ++i) {
        press_at(i, 2 * i);
        release();
        if (i < PRESS_QUEUE_SIZE) {
            expected.emplace_back(i, 2 * i);
        }
    }
    EXPECT_EQ(clicks_polled(), expected);

    // Around the end of the queue and back to its start.
    for (int round = 0; round < 3; ++round) {
        // The second press of each round is never released, yet the next round's press still
        // counts, as each left-down event is a press of its own.
        press_at(300 + round, 200);
        release();
        press_at(310 + round, 210);
        EXPECT_EQ(clicks_polled(), (std::vector<Point>{{300 + round, 200}, {310 + round, 210}}));
    }
}

TEST_F(Presses, ForgottenPressesAreNoClicksButLaterOnesAre) {
    press_at(10, 20);
    release();
    press_at(30, 40);
    // The button is still down here, and its later release must not bring the forgotten press
    // back.
    forget_presses();
    EXPECT_EQ(clicks_polled(), std::vector<Point>{});
    release();
    press_at(50, 60);
    EXPECT_EQ(clicks_polled(), (std::vector<Point>{{50, 60}}));
}

// 2x on 1920 x 1080: the picture covers screen pixels 320..1599 across and 60..1019 down.
TEST_F(Presses, ScaledPressesAreClicksOnThePicturesPixelsAndPressesOnTheBorderNothing) {
    set_placement({2, 320, 60});
    const unsigned before = button_presses.load();
    // The first four points lie one pixel outside the left, right, top and bottom edges.
    const Point border[] = {{319, 500}, {1600, 500}, {900, 59}, {900, 1020}, {0, 0}};
    for (const Point &at : border) {
        press_at(at.first, at.second);
        release();
        mouse_x = at.first;
        mouse_y = at.second;
        note_mouse_event(MOUSE_FLAG_RIGHT_DOWN);
    }
    EXPECT_EQ(clicks_polled(), std::vector<Point>{});
    EXPECT_EQ(button_presses.load(), before) << "no page is answered from the border";

    press_at(320, 60);
    release();
    press_at(1599, 1019);
    release();
    // This is screen pixel (721, 361), the far corner of a 2 x 2 block: (721 - 320) / 2 and (361 -
    // 60) / 2 round down to 200 and 150.
    press_at(320 + 2 * 200 + 1, 60 + 2 * 150 + 1);
    EXPECT_EQ(clicks_polled(), (std::vector<Point>{{0, 0}, {639, 479}, {200, 150}}));
    EXPECT_EQ(button_presses.load() - before, 3u);
}

} // namespace
