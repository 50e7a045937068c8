/*
 * Drives poll_input in a live Allegro window: keys are written straight into key[], while mouse
 * buttons are real X events sent by xdotool. The library and the window start once for the suite,
 * and each test then gets its own temporary working directory and cleared input state, since a
 * poll can write a log, a screenshot or settings. A key test sets key[], polls, and reads the
 * globals or files that changed. A mouse test first has to wait until the driver has delivered the
 * events.
 */
#include <allegro.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

#include "clicks_polled.h"
#include "display/display.h"
#include "display/key_presses.h"
#include "play/input.h"
#include "play/legal_marks.h"
#include "play/particles.h"
#include "play/play_state.h"
#include "play/presses.h"
#include "play/screen_layout.h"
#include "read_log.h"
#include "rules/game_state.h"
#include "rules/log.h"

namespace {

namespace fs = std::filesystem;

// The library's mouse state follows the X pointer, so buttons are pressed with xdotool and the
// test waits until the driver has passed the events on.
template <typename Condition> bool wait_for(Condition done) {
    // The condition is tested before the first rest, so one that already holds costs no time; 2000
    // tries of 10 ms give up after about 20 seconds.
    for (int tries = 0; tries < 2000; ++tries) {
        if (done()) {
            return true;
        }
        rest(10);
    }
    return false;
}

class Input : public testing::Test {
  protected:
    static void SetUpTestSuite() {
        ASSERT_EQ(allegro_init(), 0);
        install_keyboard();
        install_mouse();
        install_timer();
        // Presses reach button_presses and the click queue through this callback, so the xdotool
        // test depends on it.
        mouse_callback = note_mouse_event;
        // The colour depth has to be set before the mode, which takes it for the screen.
        set_color_depth(8);
        ASSERT_EQ(set_gfx_mode(GFX_AUTODETECT_WINDOWED, SCREEN_WIDTH, SCREEN_HEIGHT, 0, 0), 0)
            << allegro_error;
    }

    void SetUp() override {
        home_ = fs::current_path();
        // mkdtemp overwrites the six X's in place, so this must be a writable array; afterwards it
        // holds the new directory's name.
        char pattern[] = "/tmp/play-input-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        workdir_ = pattern;
        fs::current_path(workdir_);
        for (int k = 0; k < KEY_MAX; ++k) {
            key[k] = 0;
        }
        quit_requested = 0;
        click_pending = 0;
        forget_presses();
        first_steering = 0;
        second_steering = 0;
        set_text_line(notice_line, "");
    }

    void TearDown() override {
        // Go back before deleting: the next SetUp asks for the current path, which fails in a
        // removed directory.
        fs::current_path(home_);
        fs::remove_all(workdir_);
    }

    // Holds one key through one poll.
    static void poll_with_key(int k) {
        key[k] = 1;
        poll_input();
        key[k] = 0;
    }

    fs::path home_;
    fs::path workdir_;
};

struct SteerCase {
    int key;
    int first;
    int second;
};

TEST_F(Input, SteeringKeysSetTheirBitsOnlyWhileHeld) {
    const SteerCase cases[] = {
        {KEY_A, 0, STEER_LEFT},     {KEY_D, 0, STEER_RIGHT},    {KEY_S, 0, STEER_DOWN},
        {KEY_W, 0, STEER_UP},       {KEY_4_PAD, STEER_LEFT, 0}, {KEY_6_PAD, STEER_RIGHT, 0},
        {KEY_2_PAD, STEER_DOWN, 0}, {KEY_8_PAD, STEER_UP, 0},
    };
    for (const SteerCase &c : cases) {
        SCOPED_TRACE(testing::Message() << "key " << c.key);
        poll_with_key(c.key);
        EXPECT_EQ(first_steering, c.first);
        EXPECT_EQ(second_steering, c.second);
    }

    // Opposite directions do not cancel: A and D leave both bits set, and the pad key lands in the
    // other variable.
    key[KEY_A] = key[KEY_D] = key[KEY_8_PAD] = 1;
    poll_input();
    EXPECT_EQ(second_steering, STEER_LEFT | STEER_RIGHT);
    EXPECT_EQ(first_steering, STEER_UP);

    key[KEY_A] = key[KEY_D] = key[KEY_8_PAD] = 0;
    poll_input();
    EXPECT_EQ(first_steering, 0);
    EXPECT_EQ(second_steering, 0);
}

TEST_F(Input, ActionKeysAndTheCleanPoll) {
    // Raised first so that the poll can be seen to clear it; with no key down nothing else may
    // change.
    poll_due = 1;
    poll_input();
    EXPECT_EQ(poll_due, 0);
    EXPECT_EQ(quit_requested, 0);
    EXPECT_EQ(click_pending, 0);
    EXPECT_STREQ(notice_line, "");
    EXPECT_FALSE(fs::exists(LOG_FILE_NAME));

    poll_with_key(KEY_ESC);
    EXPECT_EQ(quit_requested, 1);

    poll_with_key(KEY_F1);
    poll_with_key(KEY_F1);
    EXPECT_EQ(read_log(),
              std::vector<std::string>(2, "request for help, but not yet done. Heheheh"));

    // The screenshot is of the picture shown last.
    present_blank();
    poll_with_key(KEY_F12);
    EXPECT_TRUE(fs::is_regular_file(SCREENSHOT_FILE_NAME));
    EXPECT_STREQ(notice_line, "dumped screenshot");

    // The first particle of one swarm and the last of the other are displaced, so a reset that
    // misses a swarm or stops short of its end shows up.
    first_swarm[0].x = -100.0f;
    second_swarm[SWARM_SIZE - 1].y = -100.0f;
    poll_with_key(KEY_TAB);
    EXPECT_EQ(first_swarm[0].x, FIRST_ORIGIN_X);
    EXPECT_EQ(second_swarm[SWARM_SIZE - 1].y, SECOND_ORIGIN_Y);
}

TEST_F(Input, EachPressOfTheLeftButtonIsOneClick) {
    using Clicks = std::vector<Point>;
    const unsigned before = button_presses.load();
    ASSERT_EQ(std::system("xdotool mousemove 100 120 click 1"), 0);
    // The button is also up before the events arrive, so mouse_b alone would end the wait at once;
    // the changed count proves that the press came.
    ASSERT_TRUE(wait_for([&] { return button_presses.load() != before && (mouse_b & 1) == 0; }));
    EXPECT_EQ(clicks_polled(), (Clicks{{100, 120}})) << "pressed and released between polls";

    ASSERT_EQ(std::system("xdotool mousemove 200 220 mousedown 1"), 0);
    ASSERT_TRUE(wait_for([] { return (mouse_b & 1) != 0; }));
    EXPECT_EQ(clicks_polled(), (Clicks{{200, 220}})) << "held across polls";
    // Still down here, so the click came from the press and not from a release.
    EXPECT_NE(mouse_b & 1, 0);
    ASSERT_EQ(std::system("xdotool mouseup 1"), 0);
    ASSERT_TRUE(wait_for([] { return (mouse_b & 1) == 0; }));
    EXPECT_EQ(clicks_polled(), Clicks{});
}

} // namespace

namespace {

std::string file_text(const fs::path &path) {
    std::ifstream file(path);
    // The empty braces make the end-of-stream iterator. A missing file reads as an empty string,
    // which then fails the comparison.
    return std::string(std::istreambuf_iterator<char>(file), {});
}

} // namespace

// Each press of L flips the marks once, however long it is held, and the settings file keeps it.
TEST_F(Input, LTurnsTheLegalMarksOffAndOnAndKeepsTheChoice) {
    // Keeps the test away from the user's own settings. The fresh directory has no stenvarda in
    // it, so the poll must create that as well.
    ASSERT_EQ(setenv("XDG_CONFIG_HOME", workdir_.c_str(), 1), 0);
    const fs::path settings = workdir_ / "stenvarda" / "settings";
    legal_marks_shown = 1;

    note_key_event(KEY_L);
    key[KEY_L] = 1;
    poll_input();
    EXPECT_EQ(legal_marks_shown, 0);
    EXPECT_EQ(file_text(settings), "legal_moves=off\n");
    poll_input();
    EXPECT_EQ(legal_marks_shown, 0) << "held, not pressed again";
    key[KEY_L] = 0;
    // The scancode with 0x80 added is a release; it ends the hold, so the next L is a new press.
    note_key_event(KEY_L | 0x80);

    // Press and release both come before the poll and key[] stays 0, so only the noted event can
    // flip the marks.
    note_key_event(KEY_L);
    note_key_event(KEY_L | 0x80);
    poll_input();
    EXPECT_EQ(legal_marks_shown, 1);
    EXPECT_EQ(file_text(settings), "legal_moves=on\n");
    // The environment outlasts the test, but the directory it names does not.
    unsetenv("XDG_CONFIG_HOME");
}
