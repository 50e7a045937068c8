/*
 * Feeds key codes to board_cursor_key and checks two things: where the board cursor ends up, and
 * whether the call returns true, which means the board is to act on that square. The cursor's
 * square, its visibility and a half-typed name persist between calls, so the order of keys matters
 * and reset_board_cursor starts each case afresh.
 */
#include <allegro.h>
#include <gtest/gtest.h>

#include <string>

#include "play/board_cursor.h"
#include "play/board_keys.h"
#include "rules/board.h"
#include "rules/game_state.h"

namespace {

// Allegro's key format: the scancode in the high byte and the character in the low one. The arrows
// have no character, so their low byte is 0.
constexpr int ENTER = KEY_ENTER << 8 | '\r';
constexpr int SPACE = KEY_SPACE << 8 | ' ';
constexpr int LEFT = KEY_LEFT << 8;
constexpr int RIGHT = KEY_RIGHT << 8;
constexpr int UP = KEY_UP << 8;
constexpr int DOWN = KEY_DOWN << 8;

// A square as players name it: columns a-k from the left, rows 1-11 from the bottom.
int named(const char *name) {
    // For "f6" the column is 5 and the result (11 - 6) * 11 + 5 = 60, the throne; "k11" gives 10,
    // the top right corner. The name must be a valid square, as nothing here checks it.
    const int column = name[0] - 'a';
    const int row = std::stoi(name + 1);
    return (BOARD_SIDE - row) * BOARD_SIDE + column;
}

// What the keyboard buffer holds for a letter or digit of the main keys.
int typed_key(char character) {
    // Works for digits and lower-case letters only; another character would get a meaningless
    // scancode.
    const int scancode = character >= '0' && character <= '9' ? KEY_0 + (character - '0')
                                                              : KEY_A + (character - 'a');
    return scancode << 8 | character;
}

// Types the characters, then Enter; true when the board is to act.
bool type_square(const std::string &text) {
    // What the character keys return is dropped; only Enter decides.
    for (const char character : text) {
        board_cursor_key(typed_key(character));
    }
    return board_cursor_key(ENTER);
}

class BoardKeys : public ::testing::Test {
  protected:
    void SetUp() override {
        setup_board();
        brown_to_move = 0;
        reset_board_cursor();
    }
};

TEST_F(BoardKeys, FirstArrowShowsTheCursorOnTheSideToMovesPieceWithoutMovingIt) {
    EXPECT_FALSE(cursor_shown);
    EXPECT_FALSE(board_cursor_key(ENTER)) << "Enter acts on no hidden cursor";
    EXPECT_FALSE(board_cursor_key(SPACE));
    board_cursor_key(LEFT);
    EXPECT_TRUE(cursor_shown);
    EXPECT_EQ(cursor_square, named("f6")) << "white starts on its king";

    reset_board_cursor();
    brown_to_move = 1;
    board_cursor_key(DOWN);
    // Before it is placed the cursor's square is -1, so this must hold before the board is
    // indexed.
    ASSERT_GE(cursor_square, 0);
    EXPECT_EQ(board[cursor_square].piece, PIECE_BROWN);
}

TEST_F(BoardKeys, ArrowsStepOneSquareAndStopAtTheEdgesWithoutWrapping) {
    struct EdgeCase {
        int key;
        int presses;
        const char *ends_on;
    };
    // From the king on f6: five steps reach each edge, the rest push against it.
    const EdgeCase cases[] = {
        {LEFT, 1, "e6"}, {LEFT, 5, "a6"}, {LEFT, 9, "a6"}, {RIGHT, 5, "k6"}, {RIGHT, 12, "k6"},
        {UP, 2, "f8"},   {UP, 30, "f11"}, {DOWN, 5, "f1"}, {DOWN, 6, "f1"},
    };
    for (const EdgeCase &c : cases) {
        SCOPED_TRACE(std::to_string(c.presses) + " presses to " + c.ends_on);
        reset_board_cursor();
        board_cursor_key(c.key); // shows it on the king
        for (int press = 0; press < c.presses; ++press) {
            board_cursor_key(c.key);
        }
        EXPECT_EQ(cursor_square, named(c.ends_on));
    }
    // Into a corner and along both of its edges.
    reset_board_cursor();
    // The first UP only shows the cursor on f6, five more reach f11 and the last pushes against
    // the edge. Five of the seven RIGHTs reach k11.
    for (const int key :
         {UP, UP, UP, UP, UP, UP, UP, RIGHT, RIGHT, RIGHT, RIGHT, RIGHT, RIGHT, RIGHT, UP, RIGHT}) {
        board_cursor_key(key);
    }
    EXPECT_EQ(cursor_square, named("k11"));
    EXPECT_TRUE(board_cursor_key(SPACE));
    EXPECT_TRUE(board_cursor_key(ENTER));
}

TEST_F(BoardKeys, KeypadArrowsAndDigitsLeaveTheCursorAlone) {
    board_cursor_key(KEY_4_PAD << 8); // keypad left, Num Lock off
    EXPECT_FALSE(cursor_shown);
    // If the keypad's 3 were taken as a row, this would spell c3 and Enter would act.
    board_cursor_key(typed_key('c'));
    board_cursor_key(KEY_3_PAD << 8 | '3');
    EXPECT_FALSE(board_cursor_key(ENTER)) << "a keypad digit types no row";
    EXPECT_FALSE(cursor_shown);
}

TEST_F(BoardKeys, TypedSquareJumpsThereAndActsBadOnesAreIgnored) {
    struct TypedCase {
        const char *typed;
        const char *square; // nullptr: ignored, no move and no act
    };
    // The square must stand at the end: what comes before it is passed over, so "e7e10" means e10,
    // but a letter after it spoils the name, as in "e7w".
    const TypedCase cases[] = {
        {"a1", "a1"},   {"k11", "k11"},   {"f6", "f6"},     {"e7", "e7"},      {"b10", "b10"},
        {"we7", "e7"},  {"e7e10", "e10"}, {"l3", nullptr},  {"a12", nullptr},  {"a0", nullptr},
        {"a", nullptr}, {"7", nullptr},   {"e7w", nullptr}, {"a111", nullptr}, {"z1", nullptr},
    };
    for (const TypedCase &c : cases) {
        SCOPED_TRACE(c.typed);
        reset_board_cursor();
        const bool acts = type_square(c.typed);
        if (c.square == nullptr) {
            EXPECT_FALSE(acts);
            EXPECT_FALSE(cursor_shown);
            EXPECT_EQ(cursor_square, -1);
        } else {
            EXPECT_TRUE(acts);
            EXPECT_TRUE(cursor_shown);
            EXPECT_EQ(cursor_square, named(c.square));
        }
    }
}

TEST_F(BoardKeys, BadNameDoesNotActOnTheShownCursorAndIsForgottenAfterEnter) {
    type_square("c3");
    EXPECT_FALSE(type_square("l3"));
    EXPECT_EQ(cursor_square, named("c3")) << "a bad name leaves the cursor where it was";
    EXPECT_TRUE(board_cursor_key(ENTER)) << "then a plain Enter acts on the cursor again";
    // The d3 below comes from the arrow stepping right from c3, not from this letter, which the
    // arrow discards.
    board_cursor_key(typed_key('d'));
    board_cursor_key(RIGHT);
    EXPECT_TRUE(board_cursor_key(ENTER)) << "an arrow drops the half-typed name";
    EXPECT_EQ(cursor_square, named("d3"));
}

TEST_F(BoardKeys, AltEnterSwitchesTheScreenAndActsOnNothing) {
    type_square("c3");
    // Stands in for a held Alt key. It is a global of Allegro, so it is cleared afterwards or
    // later Enters would count as Alt+Enter.
    key_shifts = KB_ALT_FLAG;
    EXPECT_FALSE(board_cursor_key(ENTER));
    key_shifts = 0;
}

} // namespace
