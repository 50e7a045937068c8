/*
 * Checks the glide of a piece from its origin square to its target and the commit that ends it.
 * start_slide sets up the globals and the origin cell as an accepted destination click would, and
 * step_slide then moves the drawn piece one pixel per call. The board, the turn and the result
 * stay as they were until the call that reaches the target, which commits the move and sets
 * slide_kind to SLIDE_NONE. The tests look at the number of calls, the timing against the clock,
 * and the order of win, captures and change of turn in the commit.
 */
#include <gtest/gtest.h>

#include <vector>

#include "display/display.h"
#include "play/slide.h"
#include "play_fixture.h"

namespace {

// What the game loop does after MOVE_OK, without going through the clicks.
void start_slide(int from, int to, int direction) {
    // Expects the pieces to stand on the board already and does not check that the move is legal.
    // The positions and targets go into the origin cell, since that is the cell the slide is drawn
    // from.
    from_square = from;
    to_square = to;
    slide_direction = direction;
    Cell &origin = board[from];
    origin.draw_x = origin.home_x;
    origin.draw_y = origin.home_y;
    origin.target_x = board[to].home_x;
    origin.target_y = board[to].home_y;
    // Used for brown pieces and the king as well in the commit cases; what they expect follows
    // from the board and brown_to_move, not from this kind.
    slide_kind = SLIDE_WHITE;
}

struct SlideCase {
    int from;
    int to;
    int direction;
    // Squares are 32 pixels apart and a call moves one pixel: 24 to 23 is one square and takes 32
    // calls, 11 to 21 is ten squares and takes 320.
    int calls;
};

// Stops one call short of the target to show that nothing is committed yet, then makes the last
// call and expects the whole commit at once.
TEST(Slide, CommitsInTheCallThatReachesTheTarget) {
    const SlideCase cases[] = {
        {24, 23, DIR_LEFT, 32},
        {23, 34, DIR_DOWN, 32},
        {11, 21, DIR_RIGHT, 320},
        {111, 1, DIR_UP, 320},
    };
    for (const SlideCase &c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " to " << c.to);
        reset_play_state();
        clear_board();
        board[THRONE].piece = PIECE_KING;
        board[c.from].piece = PIECE_WHITE;
        start_slide(c.from, c.to, c.direction);

        step_slide();
        // A reference, so the later checks read the cell as it is after each step.
        const Cell &origin = board[c.from];
        // Only one axis moves, so the sum of both offsets is the step itself: -1 towards the left
        // or the top, 1 towards the right or the bottom.
        EXPECT_EQ(origin.draw_x - origin.home_x + origin.draw_y - origin.home_y,
                  c.direction == DIR_LEFT || c.direction == DIR_UP ? -1 : 1);
        // One call is already made, so counting from 2 to below calls leaves exactly the last one:
        // 31 of 32 are done after the loop.
        for (int call = 2; call < c.calls; ++call) {
            step_slide();
        }
        ASSERT_EQ(slide_kind, SLIDE_WHITE);
        EXPECT_EQ(board[c.from].piece, PIECE_WHITE);
        EXPECT_EQ(board[c.to].piece, PIECE_NONE);
        EXPECT_EQ(brown_to_move, 0);

        step_slide();
        EXPECT_EQ(slide_kind, SLIDE_NONE);
        EXPECT_EQ(board[c.from].piece, PIECE_NONE);
        EXPECT_EQ(board[c.to].piece, PIECE_WHITE);
        EXPECT_EQ(brown_to_move, 1);
        EXPECT_EQ(game_result, RESULT_NONE);
        // The commit empties the origin square but leaves its drawing position at the target.
        EXPECT_EQ(origin.draw_x, origin.target_x);
        EXPECT_EQ(origin.draw_y, origin.target_y);
    }
}

// The slide steps once per step of the clock, however many frames are drawn in between: a
// three-square glide takes 96 steps, 384 ms, at any frame rate the pace allows.
TEST(Slide, APixelPerStepOfTheClockWhateverTheFrames) {
    // Times are in microseconds, so a step of the clock is 4 * MS.
    constexpr long long MS = 1000;
    for (long long frame_interval : {1 * MS, 1000 * MS / 60, 25 * MS}) {
        SCOPED_TRACE(frame_interval);
        reset_play_state();
        clear_board();
        board[THRONE].piece = PIECE_KING;
        board[70].piece = PIECE_WHITE;
        start_slide(70, 67, DIR_LEFT);
        start_pace(0, 0);
        const Cell &origin = board[70];
        long long now = 0;
        // The limit ends the loop if the slide never finishes; the check on slide_kind below then
        // fails instead of the test hanging.
        while (slide_kind != SLIDE_NONE && now < 500 * MS) {
            now += frame_interval;
            // Steps still due when the slide ends are dropped, so step_slide is not called after
            // the commit.
            for (int steps = take_due_steps(now); steps > 0 && slide_kind != SLIDE_NONE; --steps) {
                step_slide();
            }
            if (slide_kind != SLIDE_NONE) {
                // The division rounds down, and the rest must carry over to later frames: with 25
                // ms frames the piece is 6 pixels along after the first and 12 after the second.
                EXPECT_EQ(origin.home_x - origin.draw_x, now / (4 * MS));
            }
        }
        EXPECT_EQ(slide_kind, SLIDE_NONE);
        EXPECT_GE(now, 384 * MS);
        // The slide ends in the first frame at or after 384 ms. With 25 ms frames that is the
        // sixteenth, at 400 ms.
        EXPECT_LT(now, 384 * MS + frame_interval);
        EXPECT_EQ(board[67].piece, PIECE_WHITE);
    }
}

struct CommitCase {
    const char *what;
    int brown_moves;
    std::vector<int> brown;
    std::vector<int> white;
    int king;
    int from;
    int to;
    int direction;
    int result;
    int watched;       // a square a capture would empty
    int watched_piece; // what stands there after the commit
    int taken;         // white_taken when brown moved, brown_taken when white moved
    const char *event;
};

// In the first two rows brown arrives on 37, where 26 (white) lies between it and 15 (brown);
// with 47 brown too the king on 36 is enclosed and the game ends before any capture.
const CommitCase COMMIT_CASES[] = {
    {"brown encloses the king",
     1,
     {15, 25, 35, 47, 39},
     {26},
     36,
     39,
     37,
     DIR_LEFT,
     RESULT_BROWN_WINS,
     26,
     PIECE_WHITE,
     0,
     ""},
    {"brown captures without a win",
     1,
     {15, 25, 35, 39},
     {26},
     36,
     39,
     37,
     DIR_LEFT,
     RESULT_NONE,
     26,
     PIECE_NONE,
     1,
     "white piece taken by brown"},
    {"the king reaches a corner",
     0,
     {},
     {},
     9,
     9,
     10,
     DIR_RIGHT,
     RESULT_WHITE_WINS,
     10,
     PIECE_KING,
     0,
     ""},
    {"white captures, still named as mover",
     0,
     {37},
     {14, 38},
     60,
     14,
     36,
     DIR_DOWN,
     RESULT_NONE,
     37,
     PIECE_NONE,
     1,
     "brown piece taken by white"},
};

// Sets up each position on an empty board and lets the slide commit it. The first two rows differ
// only in the brown piece on 47: with it the king is enclosed and 26 stays, without it 26 is
// captured. In the last row white lands on 36 and takes 37 against its own piece on 38.
TEST(Slide, CommitJudgesTheWinBeforeCapturesAndThenPassesTheTurn) {
    for (const CommitCase &c : COMMIT_CASES) {
        SCOPED_TRACE(c.what);
        reset_play_state();
        clear_board();
        for (int square : c.brown) {
            board[square].piece = PIECE_BROWN;
        }
        for (int square : c.white) {
            board[square].piece = PIECE_WHITE;
        }
        // In the corner row the king is also the piece that moves, since king and from are both 9.
        board[c.king].piece = PIECE_KING;
        brown_to_move = c.brown_moves;
        start_slide(c.from, c.to, c.direction);

        run_slide();

        ASSERT_EQ(slide_kind, SLIDE_NONE);
        EXPECT_EQ(game_result, c.result);
        EXPECT_EQ(board[c.watched].piece, c.watched_piece);
        EXPECT_EQ(c.brown_moves ? white_taken : brown_taken, c.taken);
        EXPECT_EQ(c.brown_moves ? brown_taken : white_taken, 0);
        EXPECT_STREQ(event_line, c.event);
        // The turn passes even when the move has ended the game.
        EXPECT_EQ(brown_to_move, c.brown_moves ? 0 : 1);
    }
}

} // namespace
