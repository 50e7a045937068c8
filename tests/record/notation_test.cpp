/*
 * Checks that moves are written as text and read back with the same squares, captures and win.
 * Each case sets up a position, lets commit_move apply the rules and note_move store the outcome
 * in the history, then formats that entry and parses the expected text separately. A list of
 * malformed texts must be refused by parse_move.
 */
#include <algorithm>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "record/history.h"
#include "record/notation.h"
#include "rules/board.h"
#include "rules/captures.h"
#include "rules/game_state.h"
#include "rules/move_commit.h"

namespace {

// Squares are counted from the top-left, row by row, as the board is drawn.
struct NotationCase {
    const char *what;
    std::vector<std::pair<int, int>> pieces; // square, piece
    int brown_moves;
    int from;
    int to;
    const char *text;
};

const int B = PIECE_BROWN;
const int W = PIECE_WHITE;
const int K = PIECE_KING;

// The letter is the column and the number counts rows from the bottom: square 27 is column 5 of
// row 2 from the top, so f9. Captured squares follow an x with a slash between them, and ++ marks
// a winning move.
const NotationCase CASES[] = {
    {"king onto the top-left corner", {{11, K}}, 0, 11, 0, "a10-a11++"},
    {"king onto the top-right corner", {{9, K}}, 0, 9, 10, "j11-k11++"},
    {"king onto the bottom-left corner", {{99, K}}, 0, 99, 110, "a2-a1++"},
    {"king onto the bottom-right corner", {{109, K}}, 0, 109, 120, "k2-k1++"},
    {"king leaves the throne", {{60, K}}, 0, 60, 27, "f6-f9"},
    // White on c5 goes up to c8: brown on c9 is held against white on c10, brown on d8 against
    // white on e8.
    {"two captures",
     {{68, W}, {13, W}, {24, B}, {36, B}, {37, W}, {60, K}},
     0,
     68,
     35,
     "c5-c8xc9/d8"},
    {"a capture in the second row", {{50, W}, {16, B}, {15, W}, {60, K}}, 0, 50, 17, "g7-g10xf10"},
    // Brown closes the fourth side of the king on e5.
    {"brown encloses the king",
     {{70, K}, {59, B}, {69, B}, {71, B}, {103, B}},
     1,
     103,
     81,
     "e2-e4++"},
};

// The order in which captures are listed does not matter, so both lists are sorted before they are
// compared.
std::vector<int> sorted(const int *squares, int count) {
    std::vector<int> list(squares, squares + count);
    std::sort(list.begin(), list.end());
    return list;
}

TEST(Notation, MovesAsTheRulesMakeThemAreWrittenAndReadBack) {
    for (const NotationCase &c : CASES) {
        SCOPED_TRACE(c.what);
        // Empties the history before the pieces are placed, so the move under test becomes
        // history_moves[0].
        new_history();
        for (Cell &cell : board) {
            cell.piece = PIECE_NONE;
        }
        for (const auto &[square, piece] : c.pieces) {
            board[square].piece = piece;
        }
        brown_to_move = c.brown_moves;
        from_square = c.from;
        to_square = c.to;
        commit_move(false);
        // Has to follow the commit, since the captures and the result are known only then.
        ASSERT_TRUE(note_move());

        char text[MOVE_TEXT_SIZE];
        format_move(history_moves[0], text);
        EXPECT_STREQ(text, c.text);

        Move read;
        // Reads the text from the table, not the one just formatted, so an error shared by writer
        // and reader cannot hide.
        ASSERT_TRUE(parse_move(c.text, read));
        EXPECT_EQ(read.from, c.from);
        EXPECT_EQ(read.to, c.to);
        EXPECT_EQ(sorted(read.captured, read.captured_count),
                  sorted(captured_squares, captured_count));
        EXPECT_EQ(read.wins, game_result != RESULT_NONE);
    }
}

TEST(Notation, RefusesWhatIsNoMove) {
    // Near misses: missing or cut-off parts, a single +, a trailing space, column l, rows 0 and
    // 12, a leading zero, capitals, and five captured squares.
    for (const char *text :
         {"", "e7", "e7-", "e7e10", "e7-e10x", "e7-e10xe11/", "e7-e10+", "e7-e10++ ", "l7-l8",
          "a0-a1", "a12-a11", "a07-a8", "E7-E10", "e7-e10xa1/a2/a3/a4/a5"}) {
        Move move;
        EXPECT_FALSE(parse_move(text, move)) << '"' << text << '"';
    }
}

} // namespace
