#include "display/display.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr long long MS = 1000;
constexpr long long SECOND = 1000 * MS;

// Passes at a steady interval from 0, and a last one at `until`; returns the steps run.
int steps_over(long long interval, long long until) {
    start_pace(0, 0);
    int steps = 0;
    for (long long now = interval; now < until; now += interval) {
        steps += take_due_steps(now);
    }
    return steps + take_due_steps(until);
}

// Draws whenever a frame is due, checking every `poll` microseconds; returns the frames drawn.
int frames_drawn(int refresh_rate, long long poll, long long until) {
    start_pace(0, refresh_rate);
    int frames = 0;
    for (long long now = 0; now < until; now += poll) {
        if (time_to_frame(now) <= 0) {
            count_frame(now);
            ++frames;
        }
    }
    return frames;
}

TEST(Pace, StepsFollowTheClockNotThePasses) {
    // 250 steps a second, whether passes come every millisecond or at 40 a second.
    for (long long interval : {1 * MS, 4 * MS, 7 * MS, SECOND / 60, 25 * MS}) {
        SCOPED_TRACE(interval);
        EXPECT_EQ(steps_over(interval, 2 * SECOND), 500);
    }
}

TEST(Pace, StepsDueAreRunWholeAndTheRemainderKept) {
    start_pace(0, 0);
    EXPECT_EQ(take_due_steps(3 * MS), 0);
    EXPECT_EQ(take_due_steps(9 * MS), 2);
    EXPECT_EQ(take_due_steps(11 * MS), 0);
    EXPECT_EQ(take_due_steps(12 * MS), 1);
}

TEST(Pace, AStalledPassRunsAtMostTheCapAndDropsTheRest) {
    start_pace(0, 0);
    long long now = 0;
    for (int pass = 0; pass < 30; ++pass) {
        now += SECOND / 60;
        take_due_steps(now);
    }
    // A suspended laptop: five seconds, 1250 steps' worth.
    now += 5 * SECOND;
    const int after_stall = take_due_steps(now);
    EXPECT_EQ(after_stall, PACE_MAX_STEPS_PER_PASS);
    EXPECT_LE(after_stall, 10) << "a stall must not be raced through";
    // The next pass is back to the usual handful, not the backlog.
    now += SECOND / 60;
    const int next = take_due_steps(now);
    EXPECT_GE(next, 4);
    EXPECT_LE(next, 5);
}

TEST(Pace, FramesAreCappedBySixtyAndByTheRefreshRate) {
    struct Case {
        int refresh_rate;
        int frames;
    };
    // 0 is a refresh rate the display does not tell.
    for (const Case &c : {Case{0, 60}, Case{60, 60}, Case{75, 60}, Case{144, 60}, Case{50, 50}}) {
        SCOPED_TRACE(c.refresh_rate);
        EXPECT_EQ(frames_drawn(c.refresh_rate, 100, SECOND), c.frames);
        // Checked only every 7 ms, frames come late but never more of them.
        EXPECT_LE(frames_drawn(c.refresh_rate, 7 * MS, SECOND), c.frames);
    }
}

// Frames drawn as soon as they are due, each a little late by a varying amount: no second, from
// wherever it is counted, holds more than sixty of them.
TEST(Pace, NoSecondHoldsMoreThanSixtyFramesHoweverLateEachComes) {
    start_pace(0, 0);
    std::vector<long long> drawn;
    long long now = 0;
    unsigned lateness = 1;
    for (int frame = 0; frame < 600; ++frame) {
        lateness = lateness * 1103515245u + 12345u;
        now += time_to_frame(now) > 0 ? time_to_frame(now) : 0;
        now += (lateness >> 16) % 2000;
        count_frame(now);
        drawn.push_back(now);
    }
    for (std::size_t first = 0; first + 60 < drawn.size(); ++first) {
        EXPECT_GE(drawn[first + 60] - drawn[first], SECOND) << "frame " << first;
    }
}

TEST(Pace, AFrameDrawnLateStartsTheNextIntervalAfresh) {
    start_pace(0, 0);
    count_frame(0);
    // Two seconds late: the next frame is one interval away, not due at once to catch up.
    count_frame(2 * SECOND);
    EXPECT_GT(time_to_frame(2 * SECOND), 16 * MS);
    EXPECT_LE(time_to_frame(2 * SECOND), 17 * MS);
}

TEST(Pace, TheReadoutCountsTheFramesDrawnInTheLastSecond) {
    start_pace(0, 0);
    long long now = 0;
    auto draw = [&now](int frames, long long over) {
        for (int frame = 0; frame < frames; ++frame) {
            count_frame(now + over * frame / frames);
        }
        now += over;
    };
    draw(60, SECOND);
    EXPECT_EQ(pace.frames_last_second, 0) << "hidden until a whole second is counted";
    draw(25, SECOND);
    EXPECT_EQ(pace.frames_last_second, 60);
    draw(1, SECOND);
    EXPECT_EQ(pace.frames_last_second, 25);
    draw(1, SECOND);
    EXPECT_EQ(pace.frames_last_second, 1);
    // After a stall of seconds nothing was drawn in the last second.
    now += 3 * SECOND;
    draw(1, SECOND);
    EXPECT_EQ(pace.frames_last_second, 0);
}

} // namespace
