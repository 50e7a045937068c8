#include <allegro.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <unistd.h>

#include "display/key_presses.h"
#include "play/input.h"
#include "play/particles.h"
#include "play/play_state.h"
#include "read_log.h"

// The keyboard callback is fed the scancodes the library would send, key[] is set as its driver
// sets it, and polls are made in between as the play loop makes them: no driver, no display.
namespace {

namespace fs = std::filesystem;

constexpr int RELEASED = 0x80;

void press(int k) {
    key[k] = 1;
    note_key_event(k);
}

void release(int k) {
    key[k] = 0;
    note_key_event(k | RELEASED);
}

void tap(int k) {
    press(k);
    release(k);
}

// One action key and how a poll's effect of it is seen.
struct ActionKey {
    const char *name;
    int key;
    std::function<void()> reset;
    std::function<bool()> acted;
};

class KeyPresses : public testing::Test {
  protected:
    void SetUp() override {
        home_ = fs::current_path();
        char pattern[] = "/tmp/key-presses-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        workdir_ = pattern;
        fs::current_path(workdir_);
        for (int k = 0; k < KEY_MAX; ++k) {
            key[k] = 0;
        }
        forget_key_presses();
        quit_requested = 0;
    }

    void TearDown() override {
        fs::current_path(home_);
        fs::remove_all(workdir_);
    }

    // The help key's log lines count its actions.
    static int help_lines() { return static_cast<int>(read_log().size()); }

    fs::path home_;
    fs::path workdir_;
};

const ActionKey ACTION_KEYS[] = {
    {"ESC", KEY_ESC, [] { quit_requested = 0; }, [] { return quit_requested == 1; }},
    {"TAB", KEY_TAB, [] { first_swarm[0].x = -100.0f; },
     [] { return first_swarm[0].x == FIRST_ORIGIN_X; }},
    {"F1", KEY_F1, [] { std::remove(LOG_FILE_NAME); }, [] { return !read_log().empty(); }},
};

TEST_F(KeyPresses, TapBetweenTwoPollsActsOnceAtTheNextPoll) {
    for (const ActionKey &k : ACTION_KEYS) {
        SCOPED_TRACE(k.name);
        k.reset();
        tap(k.key);
        poll_input();
        EXPECT_TRUE(k.acted()) << "the tap";
        k.reset();
        poll_input();
        EXPECT_FALSE(k.acted()) << "the poll after";
    }
}

TEST_F(KeyPresses, OtherEventsAndForgottenPressesDoNothing) {
    for (const ActionKey &k : ACTION_KEYS) {
        SCOPED_TRACE(k.name);
        k.reset();
        note_key_event(k.key | RELEASED);
        tap(KEY_Q);
        poll_input();
        EXPECT_FALSE(k.acted()) << "a release alone, or another key";

        tap(k.key);
        forget_key_presses();
        poll_input();
        EXPECT_FALSE(k.acted()) << "a tap before the forget";
    }
}

TEST_F(KeyPresses, HeldKeyActsAtEveryPollAndNotAgainForItsPressOrRepeats) {
    press(KEY_F1);
    poll_input();
    EXPECT_EQ(help_lines(), 1);
    for (int poll = 2; poll <= 4; ++poll) {
        // The library passes the keyboard's repeats on as presses without a release.
        note_key_event(KEY_F1);
        note_key_event(KEY_F1);
        poll_input();
        EXPECT_EQ(help_lines(), poll);
    }
    release(KEY_F1);
    poll_input();
    EXPECT_EQ(help_lines(), 4) << "released before the poll";
}

TEST_F(KeyPresses, KeyActsAtMostOncePerPollHoweverOftenTapped) {
    tap(KEY_F1);
    tap(KEY_F1);
    press(KEY_F1);
    poll_input();
    EXPECT_EQ(help_lines(), 1);
    release(KEY_F1);
    tap(KEY_F1);
    poll_input();
    EXPECT_EQ(help_lines(), 2) << "a new press after the release";
}

TEST_F(KeyPresses, EachKeyIsCountedOnItsOwn) {
    tap(KEY_ESC);
    press(KEY_F1);
    EXPECT_EQ(take_key_press(KEY_F1), 1);
    EXPECT_EQ(take_key_press(KEY_F1), 0);
    EXPECT_EQ(take_key_press(KEY_TAB), 0);
    EXPECT_EQ(take_key_press(KEY_ESC), 1);
    EXPECT_EQ(take_key_press(KEY_ESC), 0);
}

// Every tap of F11 or Alt+Enter switches once, even ten between two frames; plain Enter, a repeat
// and Alt alone do not.
TEST_F(KeyPresses, EveryScreenSwitchTapCountsOnce) {
    while (take_screen_switch_press()) {
    }
    const struct {
        const char *what;
        int shifts;
        int key;
        int taps;
        int switches;
    } cases[] = {
        {"F11", 0, KEY_F11, 10, 10},
        {"Alt+Enter", KB_ALT_FLAG, KEY_ENTER, 10, 10},
        {"Enter", 0, KEY_ENTER, 3, 0},
        {"Alt", KB_ALT_FLAG, KEY_ALT, 3, 0},
    };
    for (const auto &c : cases) {
        key_shifts = c.shifts;
        for (int t = 0; t < c.taps; ++t) {
            press(c.key);
            note_key_event(c.key); // the keyboard's repeat
            release(c.key);
        }
        int switches = 0;
        while (take_screen_switch_press()) {
            ++switches;
        }
        EXPECT_EQ(switches, c.switches) << c.what;
    }
    key_shifts = 0;

    // A release lost while the screen switched is no reason to lose the next tap.
    press(KEY_F11);
    EXPECT_TRUE(take_screen_switch_press());
    forget_key_down(KEY_F11);
    tap(KEY_F11);
    EXPECT_TRUE(take_screen_switch_press());
    EXPECT_FALSE(take_screen_switch_press());
}

} // namespace
