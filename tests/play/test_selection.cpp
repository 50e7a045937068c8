/*
 * Checks how clicks on the board become a selection, a refusal or a started slide. Each case puts
 * the shared play globals back to the starting position, plants sentinel values in some of them,
 * places the click with aim or aim_at_square and hands it to handle_click, then reads the globals
 * back. The first click picks a piece and the second one cancels, is refused, is ignored or starts
 * the slide. The last test goes through handle_pending_click instead, which stands in front of the
 * same selection logic and holds clicks back.
 */
#include <gtest/gtest.h>

#include "play/selection.h"
#include "play_fixture.h"

namespace {

// Not a square: aim turns it into a fixed point off the board, where a click must change nothing.
constexpr int OFF = -1;
constexpr int WHITE_SQUARE = 58;
constexpr int BROWN_SQUARE = 56;
constexpr int EMPTY_SQUARE = 57; // between them, one step from each
// Planted in event_line before a click. Finding it there afterwards shows that the click wrote no
// message at all, which an empty line could not tell from a cleared one.
constexpr const char *UNTOUCHED = "earlier event";

// Only places the click. Nothing happens until handle_click or handle_pending_click is called, so
// the guard test can aim and then check that the click is held back.
void aim(int square) {
    if (square == OFF) {
        click_x = 20;
        click_y = 200;
    } else {
        aim_at_square(square);
    }
}

void click(int square) {
    aim(square);
    handle_click();
}

struct SelectionCase {
    int brown;
    int square;
    // Also decides what is expected of piece_selected and from_square: any kind but SLIDE_NONE
    // means selected.
    int selected_kind; // SLIDE_NONE: nothing selected
    // Kept apart from selected_kind because brown clicking the king gets a highlight without a
    // selection.
    bool highlighted;
    const char *message;
};

const SelectionCase SELECTION_CASES[] = {
    {0, WHITE_SQUARE, SLIDE_WHITE, true, "selected a white piece"},
    {0, THRONE, SLIDE_KING, true, "selected the white king"},
    {0, BROWN_SQUARE, SLIDE_NONE, false, "Not your piece!"},
    {0, EMPTY_SQUARE, SLIDE_NONE, false, UNTOUCHED},
    {0, OFF, SLIDE_NONE, false, UNTOUCHED},
    {1, BROWN_SQUARE, SLIDE_BROWN, true, "selected a brown piece"},
    {1, THRONE, SLIDE_NONE, true, "you won't win by just selecting the king"},
    {1, WHITE_SQUARE, SLIDE_NONE, false, "Not your piece!"},
    {1, EMPTY_SQUARE, SLIDE_NONE, false, UNTOUCHED},
    {1, OFF, SLIDE_NONE, false, UNTOUCHED},
};

// Walks one first click per row, each from a fresh starting position, so no row depends on the one
// before it.
TEST(Selection, FirstClickBySideAndPiece) {
    for (const SelectionCase &c : SELECTION_CASES) {
        SCOPED_TRACE(testing::Message() << "brown " << c.brown << ", square " << c.square);
        reset_play_state();
        brown_to_move = c.brown;
        // No row clicks square 99, so finding 99 afterwards shows that a click which selects
        // nothing leaves from_square alone.
        from_square = 99;
        set_text_line(event_line, UNTOUCHED);
        click(c.square);

        const bool selected = c.selected_kind != SLIDE_NONE;
        EXPECT_EQ(piece_selected, selected ? 1 : 0);
        EXPECT_EQ(selected_kind, c.selected_kind);
        EXPECT_EQ(from_square, selected ? c.square : 99);
        // The highlight takes the position of the click itself; 0 in both coordinates stands for
        // no highlight.
        EXPECT_EQ(highlight_x, c.highlighted ? click_x : 0);
        EXPECT_EQ(highlight_y, c.highlighted ? click_y : 0);
        EXPECT_STREQ(event_line, c.message);
        // A first click never starts a slide, even when it selects a piece.
        EXPECT_EQ(slide_kind, SLIDE_NONE);
    }
}

// One second click, made after the mover has selected its piece. In the OFF rows the message is
// still that of the first click, because the second one is ignored.
struct DestinationCase {
    int brown;
    int destination;
    const char *message;
    bool still_selected;
    bool slides;
};

// White selects 58 and brown 56; 59 and 55 hold a piece of the mover's own side.
const DestinationCase DESTINATION_CASES[] = {
    {0, WHITE_SQUARE, "white cancelled selection", false, false},
    {1, BROWN_SQUARE, "brown cancelled selection", false, false},
    {0, 59, "illegal move by white: the path is blocked", true, false},
    {1, 55, "illegal move by brown: the path is blocked", true, false},
    {0, OFF, "selected a white piece", true, false},
    {1, OFF, "selected a brown piece", true, false},
    {0, EMPTY_SQUARE, "", false, true},
    {1, EMPTY_SQUARE, "", false, true},
};

TEST(Selection, DestinationClickCancelsRefusesIgnoresOrStartsSlide) {
    for (const DestinationCase &c : DESTINATION_CASES) {
        SCOPED_TRACE(testing::Message() << "brown " << c.brown << ", to " << c.destination);
        reset_play_state();
        brown_to_move = c.brown;
        const int origin = c.brown ? BROWN_SQUARE : WHITE_SQUARE;
        click(origin);
        ASSERT_EQ(piece_selected, 1);
        const int kind = selected_kind;
        // Saved now because the second click overwrites click_x and click_y, while a kept
        // highlight must stay where the first click put it.
        const int first_x = click_x;
        const int first_y = click_y;
        // Only the click off the board may leave this 99 in place; a cancelled or refused
        // destination is stored in to_square too.
        to_square = 99;
        // An impossible drawing position. A started slide must set it back to the cell's home, and
        // all other outcomes must leave the -5.
        board[origin].draw_x = board[origin].draw_y = -5;

        click(c.destination);

        EXPECT_STREQ(event_line, c.message);
        EXPECT_EQ(piece_selected, c.still_selected ? 1 : 0);
        // Cancelling clears piece_selected but not from_square, so from_square alone does not tell
        // whether a piece is selected.
        EXPECT_EQ(from_square, origin);
        EXPECT_EQ(to_square, c.destination == OFF ? 99 : c.destination);
        EXPECT_EQ(highlight_x, c.still_selected ? first_x : 0);
        EXPECT_EQ(highlight_y, c.still_selected ? first_y : 0);
        // The board changes only at the commit; the slide lives in the origin cell.
        EXPECT_EQ(board[EMPTY_SQUARE].piece, PIECE_NONE);
        EXPECT_NE(board[origin].piece, PIECE_NONE);
        if (c.slides) {
            EXPECT_EQ(slide_kind, kind);
            // The empty square 57 lies left of white's 58 and right of brown's 56.
            EXPECT_EQ(slide_direction, c.brown ? DIR_RIGHT : DIR_LEFT);
            EXPECT_EQ(board[origin].draw_x, board[origin].home_x);
            EXPECT_EQ(board[origin].draw_y, board[origin].home_y);
            EXPECT_EQ(board[origin].target_x, board[EMPTY_SQUARE].home_x);
            EXPECT_EQ(board[origin].target_y, board[EMPTY_SQUARE].home_y);
        } else {
            EXPECT_EQ(slide_kind, SLIDE_NONE);
            EXPECT_EQ(board[origin].draw_x, -5);
        }
    }
}

// A first click that selects and a second that is refused. 56 to 68 changes both row and column;
// 56 to 63 stays in its row but runs into the piece on 58; 3 to 0 ends on a corner.
struct RefusalCase {
    int brown;
    int from;
    int to;
    const char *message;
};

// From the starting position: one refusal of each kind, and a blocked path whose end is empty.
const RefusalCase REFUSAL_CASES[] = {
    {1, 56, 68, "illegal move by brown: not in a straight line"},
    {1, 56, 63, "illegal move by brown: the path is blocked"},
    {1, 3, 0, "illegal move by brown: only the king may stop there"},
    {0, 58, 60, "illegal move by white: only the king may stop there"},
};

// The row 58 to 60 also has a white piece on 59, yet the message names the reserved square, so
// that rule is judged before the path.
TEST(Selection, RefusedMoveSaysWhy) {
    for (const RefusalCase &c : REFUSAL_CASES) {
        SCOPED_TRACE(testing::Message() << c.from << " to " << c.to);
        reset_play_state();
        brown_to_move = c.brown;
        click(c.from);
        ASSERT_EQ(piece_selected, 1);
        click(c.to);
        EXPECT_STREQ(event_line, c.message);
        // A refusal keeps the selection, so the player can click another destination at once.
        EXPECT_EQ(piece_selected, 1);
        EXPECT_EQ(slide_kind, SLIDE_NONE);
    }
}

// Brown's click on the king leaves piece_selected at 0, so the click after it is again a first
// click: ignored on an empty square, a selection on a brown piece.
TEST(Selection, KingClickByBrownOnlyHighlightsAndNextClickSelectsAgain) {
    reset_play_state();
    brown_to_move = 1;
    click(THRONE);
    const int king_x = click_x;
    const int king_y = click_y;

    click(EMPTY_SQUARE);
    EXPECT_EQ(piece_selected, 0);
    // The ignored click does not clear the highlight; it stays on the king until a piece is
    // selected.
    EXPECT_EQ(highlight_x, king_x);
    EXPECT_EQ(highlight_y, king_y);
    EXPECT_STREQ(event_line, "you won't win by just selecting the king");

    click(BROWN_SQUARE);
    EXPECT_EQ(piece_selected, 1);
    EXPECT_EQ(from_square, BROWN_SQUARE);
    EXPECT_EQ(highlight_x, click_x);
    EXPECT_STREQ(event_line, "selected a brown piece");
}

struct GuardCase {
    const char *what;
    int quit;
    int result;
    int sliding;
    int pending;
};

// Each row has one reason to hold the click back, and all of them aim at a white piece that white
// could otherwise select.
TEST(Selection, PendingClickDroppedWhileQuittingDecidedSlidingOrNotPolled) {
    const GuardCase cases[] = {
        {"ESC polled in the same pass", 1, RESULT_NONE, SLIDE_NONE, 1},
        {"white has won", 0, RESULT_WHITE_WINS, SLIDE_NONE, 1},
        {"brown has won", 0, RESULT_BROWN_WINS, SLIDE_NONE, 1},
        {"a slide runs", 0, RESULT_NONE, SLIDE_KING, 1},
        {"no click polled", 0, RESULT_NONE, SLIDE_NONE, 0},
    };
    for (const GuardCase &c : cases) {
        SCOPED_TRACE(c.what);
        reset_play_state();
        quit_requested = c.quit;
        game_result = c.result;
        slide_kind = c.sliding;
        click_pending = c.pending;
        aim(WHITE_SQUARE);
        handle_pending_click();
        EXPECT_EQ(piece_selected, 0);
        EXPECT_EQ(highlight_x, 0);
        EXPECT_STREQ(event_line, "");
    }

    // The counterpart of the rows above: with a click pending and no reason against it, the same
    // aim does select. Without this the rows would also pass if handle_pending_click did nothing.
    reset_play_state();
    click_pending = 1;
    aim(WHITE_SQUARE);
    handle_pending_click();
    EXPECT_EQ(piece_selected, 1);
    EXPECT_STREQ(event_line, "selected a white piece");
}

} // namespace
