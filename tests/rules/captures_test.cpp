/*
 * Checks which pieces a move takes, how they are counted and what the event line says, starting
 * from the board as it stands just after the move. One table holds pictures of whole positions; a
 * second set of cases is worked out from the four corners. Both take the same path: lay the
 * pieces, call arrive to set the mover's side and the counters, copy the board, run
 * resolve_captures through count_bursts and hand the outcome to expect_taken. Board, counters and
 * event line are globals, so each case has to set them anew.
 */
#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "fixture.h"
#include "rules/board.h"
#include "rules/captures.h"
#include "rules/game_state.h"

namespace {

// In the cases below the inner texts go with a mover inside the board, and the edge texts with one
// on an edge. The corner rule uses the corner texts on some squares and the edge texts on others,
// so the words alone do not always tell a corner capture from an edge capture.
const char WHITE_INNER[] = "brown piece taken by white";
const char WHITE_EDGE[] = "a brown piece has been taken by white";
const char WHITE_CORNER[] = "a brown piece taken by white";
const char BROWN_INNER[] = "white piece taken by brown";
const char BROWN_EDGE[] = "a white piece has been taken by brown";
const char BROWN_CORNER[] = "a white piece taken by brown";
// Passed as the message when nothing is taken; expect_taken then wants STALE_EVENT still in place.
const char *const NOTHING = nullptr;

// Put into event_line before each resolve, so that a text written without a capture, or a capture
// that writes none, shows up.
const char STALE_EVENT[] = "stale event";
// Neither count is zero and the two differ, so a capture that sets a count instead of adding to
// it, or adds to the wrong side, gives a wrong sum.
const int BROWN_TAKEN_BEFORE = 3;
const int WHITE_TAKEN_BEFORE = 5;

// Sets up a move that has just arrived on `to`; the piece there names the mover.
void arrive(int to) {
    // Only the arrival square is set. from_square keeps whatever it had, so the expected captures
    // must not depend on where the piece came from.
    to_square = to;
    // The king counts as white here, since any piece but a brown one gives 0. While captures are
    // resolved the flag names the side that has just moved, not the one that moves next.
    brown_to_move = board[to].piece == PIECE_BROWN;
    brown_taken = BROWN_TAKEN_BEFORE;
    white_taken = WHITE_TAKEN_BEFORE;
    set_text_line(event_line, STALE_EVENT);
}

void expect_taken(const std::vector<int> &removed, const char *message,
                  const std::array<int, SQUARE_COUNT> &before, int bursts) {
    // The whole board is compared and not just the victims: the mover, its partners and every
    // bystander must still stand where they were.
    auto expected = before;
    for (int square : removed) {
        expected[square] = PIECE_NONE;
    }
    const int count = static_cast<int>(removed.size());
    EXPECT_EQ(board_pieces(), expected);
    EXPECT_EQ(bursts, count);
    // Only the first captured_count entries of captured_squares are read. Both lists are sorted
    // because the order of the captures is not checked here; where it matters, the message of the
    // last capture shows it.
    std::vector<int> reported(captured_squares, captured_squares + captured_count);
    std::vector<int> expected_squares = removed;
    std::sort(reported.begin(), reported.end());
    std::sort(expected_squares.begin(), expected_squares.end());
    EXPECT_EQ(reported, expected_squares);
    // The count goes to the losses of the side that did not move. Four brown pieces taken by white
    // give brown_taken 3 + 4 = 7 and leave white_taken at 5; two white pieces taken by brown give
    // white_taken 5 + 2 = 7 and leave brown_taken at 3.
    EXPECT_EQ(brown_taken, BROWN_TAKEN_BEFORE + (brown_to_move ? 0 : count));
    EXPECT_EQ(white_taken, WHITE_TAKEN_BEFORE + (brown_to_move ? count : 0));
    EXPECT_STREQ(event_line, message != nullptr ? message : STALE_EVENT);
}

// One picture and what must follow from the move that led to it. In the pictures c is brown, + is
// white, B is the king and a dot is an empty square. Squares count from 0 at the top left, row by
// row, so a square is row * 11 + column.
struct CaptureCase {
    // Becomes part of the test's name, so it must be unique and hold only letters, digits and
    // underscores.
    const char *name;
    // The king acts for white, as mover or as partner: arriving on 36 it takes brown on 47 with
    // white on 58 behind it. It is not taken between brown pieces on 47 and 49, and a white piece
    // on 47 with the king beside it on 48 does not fall to brown on 46.
    Picture position; // the moved piece already stands on `to`
    // For example 36 is row 3, column 3, as 3 * 11 + 3 = 36.
    int to;
    // In any order, since expect_taken sorts it; empty when the move takes nothing.
    std::vector<int> removed;
    // With two rules at work this shows which came last. White arriving on 2 takes 1 by the corner
    // rule, whose words there are WHITE_CORNER, and 3 as an edge capture; WHITE_EDGE at the end
    // means that 3 was taken after 1. On 32 the text left is WHITE_CORNER, the corner rule's words
    // for the capture of 21, with 43 taken before it.
    const char *message; // event_line afterwards: the last capture's message
};

// A mover inside can take four ways at once: 48 takes 47, 49, 37 and 59. From the ring next to the
// edge it takes nothing on the edge: 14 leaves 3 alone. A mover on the top or bottom edge also
// takes into the board, as 5 takes 16 with 27 behind it, but one on the left or right edge does
// not: 44 leaves 45 alone although 46 is white. Neighbouring numbers need not be neighbouring
// squares: 20, 21 and 22 run over the end of row 1 into row 2 and must not pair.
const CaptureCase CASES[] = {
    {"interior_single",
     {
         ". . . . . . . . . . .", //
         ". . . . . . . . . . .", //
         ". . . . . . . . . . .", //
         ". . . + c + . . . . .", //
         ". . . . . . . . . . .", //
         ". . . . . B . . . . .", //
         ". . . . . . . . . . .", //
         ". . . . . . . . . . .", //
         ". . . . . . . . . . .", //
         ". . . . . . . . . . .", //
         ". . . . . . . . . . .", //
     },
     36,
     {37},
     WHITE_INNER},
    {"interior_four_ways",
     {
         ". . . . . . . . . . .", //
         ". . . . . . . . . . .", //
         ". . . . + . . . . . .", //
         ". . . . c . . . . . .", //
         ". . + c + c + . . . .", //
         ". . . . c . . . . . .", //
         ". . . . B . . . . . .", //
         ". . . . . . . . . . .", //
         ". . . . . . . . . . .", //
         ". . . . . . . . . . .", //
         ". . . . . . . . . . .", //
     },
     48,
     {47, 49, 37, 59},
     WHITE_INNER},
    {"empty_throne_not_hostile",
     {
         ". . . . . . . . . . .", //
         ". . . . . . . . . . .", //
         ". . . . . B . . . . .", //
         ". . . . . . . . . . .", //
         ". . . . . . . . . . .", //
         ". c + c + . . . . . .", //
         ". . . . . . . . . . .", //
         ". . . . . . . . . . .", //
         ". . . . . . . . . . .", //
         ". . . . . . . . . . .", //
         ". . . . . . . . . . .", //
     },
     58,
     {57},
     BROWN_INNER},
    {"king_as_partner",
     {
         ". . . . . . . . . . .", //
         ". . . . . . . . . . .", //
         ". . . . . . . . . . .", //
         ". . + c B . . . . . .", //
         ". . . . . . . . . . .", //
         ". . . . . . . . . . .", //
         ". . . . . . . . . . .", //
         ". . . . . . . . . . .", //
         ". . . . . . . . . . .", //
         ". . . . . . . . . . .", //
         ". . . . . . . . . . .", //
     },
     35,
     {36},
     WHITE_INNER},
    {"king_as_mover",
     {
         ". . . . . . . . . . .", //
         ". . . . . . . . . . .", //
         ". . . . . . . . . . .", //
         ". . . B . . . . . . .", //
         ". . . c . . . . . . .", //
         ". . . + . . . . . . .", //
         ". . . . . . . . . . .", //
         ". . . . . . . . . . .", //
         ". . . . . . . . . . .", //
         ". . . . . . . . . . .", //
         ". . . . . . . . . . .", //
     },
     36,
     {47},
     WHITE_INNER},
    {"king_on_throne_as_partner",
     {
         ". . . . . . . . . . .", //
         ". . . . . . . . . . .", //
         ". . . . . . . . . . .", //
         ". . . . . + . . . . .", //
         ". . . . . c . . . . .", //
         ". . . . . B . . . . .", //
         ". . . . . . . . . . .", //
         ". . . . . . . . . . .", //
         ". . . . . . . . . . .", //
         ". . . . . . . . . . .", //
         ". . . . . . . . . . .", //
     },
     38,
     {49},
     WHITE_INNER},
    {"white_not_taken_against_king",
     {
         ". . . . . . . . . . .", //
         ". . . . . . . . . . .", //
         ". . . . . . . . . . .", //
         ". . . . . . . . . . .", //
         ". . . c B c . . . . .", //
         ". . . . . . . . . . .", //
         ". . . . . . . . . . .", //
         ". . . . . . . . . . .", //
         ". . . . . . . . . . .", //
         ". . . . . . . . . . .", //
         ". . . . . . . . . . .", //
     },
     47,
     {},
     NOTHING},
    {"white_beside_king_safe",
     {
         ". . . . . . . . . . .", //
         ". . . . . . . . . . .", //
         ". . . . . . . . . . .", //
         ". . . . . . . . . . .", //
         ". . c + B . . . . . .", //
         ". . . . . . . . . . .", //
         ". . . . . . . . . . .", //
         ". . . . . . . . . . .", //
         ". . . . . . . . . . .", //
         ". . . . . . . . . . .", //
         ". . . . . . . . . . .", //
     },
     46,
     {},
     NOTHING},
    {"moved_piece_never_taken",
     {
         ". . . . . . . . . . .", //
         ". . . . . . . . . . .", //
         ". . . . . . . . . . .", //
         ". . . + c + . . . . .", //
         ". . . . . . . . . . .", //
         ". . . . . B . . . . .", //
         ". . . . . . . . . . .", //
         ". . . . . . . . . . .", //
         ". . . . . . . . . . .", //
         ". . . . . . . . . . .", //
         ". . . . . . . . . . .", //
     },
     37,
     {},
     NOTHING},
    {"gap_breaks_the_line",
     {
         ". . . . . . . . . . .", //
         ". . . . . . . . . . .", //
         ". . . . . . . . . . .", //
         ". . . + . c + . . . .", //
         ". . . . . . . . . . .", //
         ". . . . . B . . . . .", //
         ". . . . . . . . . . .", //
         ". . . . . . . . . . .", //
         ". . . . . . . . . . .", //
         ". . . . . . . . . . .", //
         ". . . . . . . . . . .", //
     },
     36,
     {},
     NOTHING},
    // An edge piece is a partner like any other for a capture from inside the board.
    {"interior_against_right_edge",
     {
         ". . . . . . . . . . .", //
         ". . . . . . . . . . .", //
         ". . . . . . . . . . .", //
         ". . . . . . . . . . .", //
         ". . . . . . . . + c +", //
         ". . . . . B . . . . .", //
         ". . . . . . . . . . .", //
         ". . . . . . . . . . .", //
         ". . . . . . . . . . .", //
         ". . . . . . . . . . .", //
         ". . . . . . . . . . .", //
     },
     52,
     {53},
     WHITE_INNER},
    {"interior_against_left_edge_brown",
     {
         ". . . . . . . . . . .", //
         ". . . . . . . . . . .", //
         ". . . . . . . . . . .", //
         ". . . . . . . . . . .", //
         ". . . . . . . . . . .", //
         ". . . . . B . . . . .", //
         "c + c . . . . . . . .", //
         ". . . . . . . . . . .", //
         ". . . . . . . . . . .", //
         ". . . . . . . . . . .", //
         ". . . . . . . . . . .", //
     },
     68,
     {67},
     BROWN_INNER},
    {"top_edge_three_ways",
     {
         ". . + c + c + . . . .", //
         ". . . . c . . . . . .", //
         ". . . . B . . . . . .", //
         ". . . . . . . . . . .", //
         ". . . . . . . . . . .", //
         ". . . . . . . . . . .", //
         ". . . . . . . . . . .", //
         ". . . . . . . . . . .", //
         ". . . . . . . . . . .", //
         ". . . . . . . . . . .", //
         ". . . . . . . . . . .", //
     },
     4,
     {3, 5, 15},
     WHITE_EDGE},
    {"top_edge_into_board",
     {
         ". . . . . + . . . . .", //
         ". . . . . c . . . . .", //
         ". . . . . + . . . . .", //
         ". . . . . . . . . . .", //
         ". . . . . . . . . . .", //
         ". . . . . B . . . . .", //
         ". . . . . . . . . . .", //
         ". . . . . . . . . . .", //
         ". . . . . . . . . . .", //
         ". . . . . . . . . . .", //
         ". . . . . . . . . . .", //
     },
     5,
     {16},
     WHITE_EDGE},
    {"top_edge_corner_rule_first",
     {
         ". c + c + . . . . . .", //
         "+ . . . . . . . . . .", //
         ". . . . . . . . . . .", //
         ". . . . . . . . . . .", //
         ". . . . . . . . . . .", //
         ". . . . . B . . . . .", //
         ". . . . . . . . . . .", //
         ". . . . . . . . . . .", //
         ". . . . . . . . . . .", //
         ". . . . . . . . . . .", //
         ". . . . . . . . . . .", //
     },
     2,
     {1, 3},
     WHITE_EDGE},
    {"bottom_edge_brown",
     {
         ". . . . . . . . . . .", //
         ". . . . . . . . . . .", //
         ". . . . . . . . . . .", //
         ". . . . . . . . . . .", //
         ". . . . . . . . . . .", //
         ". . . . . B . . . . .", //
         ". . . . . . . . . . .", //
         ". . . . . . . . . . .", //
         ". . . . . c . . . . .", //
         ". . . . . + . . . . .", //
         ". . . c + c . . . . .", //
     },
     115,
     {114, 104},
     BROWN_EDGE},
    {"bottom_edge_corner_rule_first",
     {
         ". . . . . . . . . . .", //
         ". . . . . . . . . . .", //
         ". . . . . . . . . . .", //
         ". . . . . . . . . . .", //
         ". . . . . . . . . . .", //
         ". . . . . B . . . . .", //
         ". . . . . . . . . . .", //
         ". . . . . . . . . . .", //
         ". . . . . . . . . . .", //
         "c . . . . . . . . . .", //
         ". + c + c . . . . . .", //
     },
     112,
     {111, 113},
     BROWN_EDGE},
    {"left_edge_corner_rule_first",
     {
         ". + . . . . . . . . .", //
         "c . . . . . . . . . .", //
         "+ . . . . . . . . . .", //
         "c . . . . . . . . . .", //
         "+ . . . . . . . . . .", //
         ". . . . . B . . . . .", //
         ". . . . . . . . . . .", //
         ". . . . . . . . . . .", //
         ". . . . . . . . . . .", //
         ". . . . . . . . . . .", //
         ". . . . . . . . . . .", //
     },
     22,
     {11, 33},
     WHITE_EDGE},
    {"left_edge_not_along_row",
     {
         ". . . . . . . . . . .", //
         ". . . . . . . . . . .", //
         ". . . . . . . . . . .", //
         ". . . . . . . . . . .", //
         "+ c + . . . . . . . .", //
         ". . . . . B . . . . .", //
         ". . . . . . . . . . .", //
         ". . . . . . . . . . .", //
         ". . . . . . . . . . .", //
         ". . . . . . . . . . .", //
         ". . . . . . . . . . .", //
     },
     44,
     {},
     NOTHING},
    {"right_edge_corner_rule_last",
     {
         ". . . . . . . . . + .", //
         ". . . . . . . . . . c", //
         ". . . . . . . . . . +", //
         ". . . . . . . . . . c", //
         ". . . . . . . . . . +", //
         ". . . . . B . . . . .", //
         ". . . . . . . . . . .", //
         ". . . . . . . . . . .", //
         ". . . . . . . . . . .", //
         ". . . . . . . . . . .", //
         ". . . . . . . . . . .", //
     },
     32,
     {43, 21},
     WHITE_CORNER},
    {"right_edge_not_along_row",
     {
         ". . . . . . . . . . .", //
         ". . . . . . . . . . .", //
         ". . . . . . . . . . .", //
         ". . . . . . . . . . .", //
         ". . . . . . . . + c +", //
         ". . . . . B . . . . .", //
         ". . . . . . . . . . .", //
         ". . . . . . . . . . .", //
         ". . . . . . . . . . .", //
         ". . . . . . . . . . .", //
         ". . . . . . . . . . .", //
     },
     54,
     {},
     NOTHING},
    {"second_ring_row_1",
     {
         ". . . . . c . . . . .", //
         ". . . + c + c + . . .", //
         ". . . . . c . . . . .", //
         ". . . . . + . . . . .", //
         ". . . . . . . . . . .", //
         ". . . . . B . . . . .", //
         ". . . . . . . . . . .", //
         ". . . . . . . . . . .", //
         ". . . . . . . . . . .", //
         ". . . . . . . . . . .", //
         ". . . . . . . . . . .", //
     },
     16,
     {27, 15, 17},
     WHITE_INNER},
    {"second_ring_row_9_brown",
     {
         ". . . . . . . . . . .", //
         ". . . . . . . . . . .", //
         ". . . . . . . . . . .", //
         ". . . . . . . . . . .", //
         ". . . . . . . . . . .", //
         ". . . . . B . . . . .", //
         ". . . . . . . . . . .", //
         ". . . . . c . . . . .", //
         ". . . . . + . . . . .", //
         ". . . c + c + c . . .", //
         ". . . . . + . . . . .", //
     },
     104,
     {93, 103, 105},
     BROWN_INNER},
    {"second_ring_column_1",
     {
         ". . . . . . . . . . .", //
         ". . . . . . . . . . .", //
         ". . . . . . . . . . .", //
         ". + . . . . . . . . .", //
         ". c . . . . . . . . .", //
         "c + c + . B . . . . .", //
         ". c . . . . . . . . .", //
         ". + . . . . . . . . .", //
         ". . . . . . . . . . .", //
         ". . . . . . . . . . .", //
         ". . . . . . . . . . .", //
     },
     56,
     {57, 45, 67},
     WHITE_INNER},
    {"second_ring_column_9_brown",
     {
         ". . . . . . . . . . .", //
         ". . . . . . . . . . .", //
         ". . . . . . . . . . .", //
         ". . . . . . . . . c .", //
         ". . . . . . . . . + .", //
         ". . . . . B . c + c +", //
         ". . . . . . . . . + .", //
         ". . . . . . . . . c .", //
         ". . . . . . . . . . .", //
         ". . . . . . . . . . .", //
         ". . . . . . . . . . .", //
     },
     64,
     {63, 53, 75},
     BROWN_INNER},
    {"second_ring_never_towards_edge",
     {
         ". . + c + . . . . . .", //
         ". . . + . . . . . . .", //
         ". . . . . . . . . . .", //
         ". . . . . . . . . . .", //
         ". . . . . . . . . . .", //
         ". . . . . B . . . . .", //
         ". . . . . . . . . . .", //
         ". . . . . . . . . . .", //
         ". . . . . . . . . . .", //
         ". . . . . . . . . . .", //
         ". . . . . . . . . . .", //
     },
     14,
     {},
     NOTHING},
    {"second_ring_corner_12",
     {
         ". c . . . . . . . . .", //
         "c + c + . . . . . . .", //
         ". c . . . . . . . . .", //
         ". + . . . . . . . . .", //
         ". . . . . . . . . . .", //
         ". . . . . B . . . . .", //
         ". . . . . . . . . . .", //
         ". . . . . . . . . . .", //
         ". . . . . . . . . . .", //
         ". . . . . . . . . . .", //
         ". . . . . . . . . . .", //
     },
     12,
     {13, 23},
     WHITE_INNER},
    {"second_ring_corner_108_brown",
     {
         ". . . . . . . . . . .", //
         ". . . . . . . . . . .", //
         ". . . . . . . . . . .", //
         ". . . . . . . . . . .", //
         ". . . . . . . . . . .", //
         ". . . . . B . . . . .", //
         ". . . . . . . . . . .", //
         ". . . . . . . . . c .", //
         ". . . . . . . . . + .", //
         ". . . . . . . c + c +", //
         ". . . . . . . . . + .", //
     },
     108,
     {107, 97},
     BROWN_INNER},
    {"no_pairing_across_row_end",
     {
         ". . . . . . . . . . .", //
         ". . . . . . . . . + c", //
         "+ . . . . . . . . . .", //
         ". . . . . . . . . . .", //
         ". . . . . . . . . . .", //
         ". . . . . B . . . . .", //
         ". . . . . . . . . . .", //
         ". . . . . . . . . . .", //
         ". . . . . . . . . . .", //
         ". . . . . . . . . . .", //
         ". . . . . . . . . . .", //
     },
     20,
     {},
     NOTHING},
    {"no_pairing_across_row_end_below",
     {
         ". . . . . . . . . . .", //
         ". . . . . . . . . . .", //
         ". . . . . . . . . . .", //
         ". . . . . . . . . . .", //
         ". . . . . . . . . . .", //
         ". . . . . B . . . . .", //
         ". . . . . . . . . . .", //
         ". . . . . . . . . . .", //
         ". . . . . . . . . . +", //
         "c + . . . . . . . . .", //
         ". . . . . . . . . . .", //
     },
     100,
     {},
     NOTHING},
};

// Needs no set-up or clean-up of its own, because each case lays its whole position and arrive
// resets the counters and the event line.
class Captures : public ::testing::TestWithParam<CaptureCase> {};

TEST_P(Captures, RemovesCountsBurstsAndAnnounces) {
    const CaptureCase &test = GetParam();
    load_picture(test.position);
    arrive(test.to);
    // Must be taken after the picture is loaded and before the resolve, which removes pieces from
    // the same global board. expect_taken works out the expected board from this copy.
    const auto before = board_pieces();
    const int bursts = count_bursts(resolve_captures);
    expect_taken(test.removed, test.message, before, bursts);
}

// Names each test after its case instead of its number, so a failure points to the picture and
// adding a case in the middle renames no other.
INSTANTIATE_TEST_SUITE_P(Positions, Captures, ::testing::ValuesIn(CASES),
                         [](const auto &info) { return std::string(info.param.name); });

// A capture next to a corner, as three different squares. With {2, 1, 11} a piece arriving on 2
// takes the enemy on 1 because a partner stands on 11. The corner, 0, stays empty: in a straight
// line from 2 over 1 the partner would have to stand there, and the corner rule puts it round the
// corner instead.
struct CornerCase {
    int to;
    int victim;
    int partner;
};

// Next to each corner: a piece on one of the corner's two neighbours is taken when the mover
// holds the other neighbour and the square beyond the victim along its edge, having just entered
// one of the two.
std::vector<CornerCase> corner_cases() {
    std::vector<CornerCase> cases;
    for (int corner : {0, 10, 110, 120}) {
        // Both steps lead away from the corner along its two edges, so no square worked out from
        // them leaves the board. Corner 0 gets 1 and 11, corner 10 gets -1 and 11, corner 110 gets
        // 1 and -11, and corner 120 gets -1 and -11.
        const int along_row = square_column(corner) == 0 ? 1 : -1;
        const int along_column = square_row(corner) == 0 ? BOARD_SIDE : -BOARD_SIDE;
        for (int victim_step : {along_row, along_column}) {
            // For corner 0 and the step 1 the victim is 1, the square beyond it is 2 and the other
            // neighbour is 11. With the step 11 the victim is 11, the square beyond it is 22 and
            // the other neighbour is 1.
            const int victim = corner + victim_step;
            const int beyond = victim + victim_step;
            const int other_neighbour =
                corner + (victim_step == along_row ? along_column : along_row);
            // Either of the two attackers may be the one that arrives last, so each victim gives
            // two cases with mover and partner swapped: {11, 1, 2} and {2, 1, 11}.
            cases.push_back({other_neighbour, victim, beyond});
            cases.push_back({beyond, victim, other_neighbour});
        }
    }
    // Four corners with two victims and two arrivals each make 16 cases. No arrival square occurs
    // twice among them, which is why corner_message can go by the arrival square and need not know
    // the victim.
    return cases;
}

// The corner rule reads "a ... piece taken by ..." except on these entered squares, where it
// reads "a ... piece has been taken by ...".
const std::vector<int> WHITE_HAS_BEEN = {8, 88, 98, 118};
// The two lists are kept apart because they differ: 8, 98 and 118 take the long form for both
// sides, 88 only for white, and 21, 22 and 111 only for brown. There is no rule to work them out
// from, so a change of wording in the captures has to be entered here by hand.
const std::vector<int> BROWN_HAS_BEEN = {8, 21, 22, 98, 111, 118};

const char *corner_message(int to, bool brown_moved) {
    const std::vector<int> &has_been = brown_moved ? BROWN_HAS_BEEN : WHITE_HAS_BEEN;
    // A square missing from the list gets the short form, so white arriving on 21 gives
    // WHITE_CORNER while brown arriving there gives BROWN_EDGE.
    const bool long_form = std::find(has_been.begin(), has_been.end(), to) != has_been.end();
    if (brown_moved) {
        return long_form ? BROWN_EDGE : BROWN_CORNER;
    }
    return long_form ? WHITE_EDGE : WHITE_CORNER;
}

// The pieces to lay for one side: moved goes on the arrival square, victim beside the corner and
// partner on the third square. The name is only used to tell the cases apart when one fails.
struct CornerMover {
    const char *name;
    int moved;
    int victim;
    int partner;
};

// The king helps white as a partner, so white is tried with both.
const CornerMover CORNER_MOVERS[] = {
    {"white", PIECE_WHITE, PIECE_BROWN, PIECE_WHITE},
    {"white with the king as partner", PIECE_WHITE, PIECE_BROWN, PIECE_KING},
    {"brown", PIECE_BROWN, PIECE_WHITE, PIECE_BROWN},
};

void clear_board() {
    // All pieces go, the king too, so the corner cases run without a king unless it is laid as the
    // partner. The other fields of the cells stay as they are.
    for (Cell &cell : board) {
        cell.piece = PIECE_NONE;
    }
}

// Puts the mover on the case's square, its victim beside the corner and `partner` beyond, then
// resolves; `before` is the board as it stood.
int resolve_corner_case(const CornerCase &rule, const CornerMover &side, int partner,
                        std::array<int, SQUARE_COUNT> &before) {
    clear_board();
    // The three squares of a case differ, so these three lines may stand in any order. They must
    // come before arrive, though, which reads the mover's side from the piece on rule.to; on a
    // cleared square it would take the mover for white.
    board[rule.to].piece = side.moved;
    board[rule.victim].piece = side.victim;
    board[rule.partner].piece = partner;
    arrive(rule.to);
    // Handed back to the caller because expect_taken needs the position from before the resolve,
    // and the next line changes the board.
    before = board_pieces();
    return count_bursts(resolve_captures);
}

TEST(CornerRule, EachCaseTakesItsVictimWithItsOwnMessage) {
    for (const CornerCase &rule : corner_cases()) {
        for (const CornerMover &side : CORNER_MOVERS) {
            // expect_taken is shared by all cases, so a failure inside it gives the same line each
            // time. The trace adds which side and which arrival square it was.
            SCOPED_TRACE(testing::Message() << side.name << " arriving on " << rule.to);
            std::array<int, SQUARE_COUNT> before;
            const int bursts = resolve_corner_case(rule, side, side.partner, before);
            // The king as partner must give the same words as a white partner, since
            // corner_message asks only for the square and whether brown moved.
            expect_taken({rule.victim}, corner_message(rule.to, side.moved == PIECE_BROWN), before,
                         bursts);
        }
    }
}

TEST(CornerRule, NeedsThePartner) {
    for (const CornerCase &rule : corner_cases()) {
        for (const CornerMover &side : CORNER_MOVERS) {
            SCOPED_TRACE(testing::Message() << side.name << " arriving on " << rule.to);
            std::array<int, SQUARE_COUNT> before;
            // The partner's square gets a piece of the victim's side instead of staying empty:
            // white arriving on 2 finds brown on both 1 and 11. The rule must therefore look at
            // whose piece stands there and not only whether one does.
            const int bursts = resolve_corner_case(rule, side, side.victim, before);
            // With nothing taken, the board, both counters and the stale event text must all be as
            // they were, and no burst may have started.
            expect_taken({}, NOTHING, before, bursts);
        }
    }
}

} // namespace
