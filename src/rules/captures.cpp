/*
 * Takes off the pieces captured by the move that ended on to_square. resolve_captures sorts that
 * square into edge row, edge column or inside, and each case names pairs of victim and partner
 * squares for capture_check, the one place where a piece is removed, listed and counted. The side
 * comes from brown_to_move, which must still name the player who has just moved.
 */
#include "captures.h"

#include "board.h"
#include "game_state.h"
#include "play/particles.h"

// Only the first captured_count entries belong to the latest move, in the order the checks were
// made; the rest are left from earlier ones.
int captured_squares[CAPTURE_MAX];
int captured_count = 0;
bool capture_bursts = true;

namespace {
struct Mover {
    int victim;
    int partner;
    int other_partner; // the king helps white; brown has a single partner code
    int *taken;
    const char *edge_message;
    const char *inner_message;
};
} // namespace

static const Mover WHITE_MOVER = {PIECE_BROWN,
                                  PIECE_WHITE,
                                  PIECE_KING,
                                  &brown_taken,
                                  HAS_BEEN_TAKEN_BY_WHITE,
                                  "brown piece taken by white"};
// The partner code is given twice so that capture_check can test both fields for either side.
static const Mover BROWN_MOVER = {PIECE_WHITE,
                                  PIECE_BROWN,
                                  PIECE_BROWN,
                                  &white_taken,
                                  HAS_BEEN_TAKEN_BY_BROWN,
                                  "white piece taken by brown"};

static const Mover &mover() {
    return brown_to_move ? BROWN_MOVER : WHITE_MOVER;
}

// The partner is looked at only when the victim is there.
static void capture_check(int victim, int partner, const char *message) {
    const Mover &side = mover();
    // The victim is brown for one side and white for the other, never PIECE_KING, so the king is
    // not taken off here.
    if (board[victim].piece != side.victim) {
        return;
    }
    if (board[partner].piece != side.partner && board[partner].piece != side.other_partner) {
        return;
    }
    // Removed at once, so if a corner rule and a line check name the same victim, the second finds
    // the square empty and it is counted once.
    board[victim].piece = PIECE_NONE;
    // The regions are public, so a caller may skip the reset in resolve_captures.
    if (captured_count < CAPTURE_MAX) {
        captured_squares[captured_count++] = victim;
    }
    ++*side.taken;
    if (capture_bursts) {
        burst_particles();
    }
    set_text_line(event_line, message);
}

static void capture_corner_rule() {
    for (const CornerRule &rule : CORNER_RULES) {
        // Only the first rule for to_square is tried, whether or not it captures.
        if (rule.to_square == to_square) {
            capture_check(rule.victim, rule.partner,
                          brown_to_move ? rule.brown_message : rule.white_message);
            return;
        }
    }
}

// Victim one step, partner two steps away; left out unless both stay on to_square's line,
// so no square off the board is ever read.
static void capture_line(int direction, const char *message) {
    const int row = square_row(to_square);
    const int column = square_column(to_square);
    switch (direction) {
    case DIR_LEFT:
        // From square 12, column 1, two steps left would be 10, the far end of the row above.
        if (column >= 2) {
            capture_check(to_square - 1, to_square - 2, message);
        }
        break;
    case DIR_RIGHT:
        // Column 8 is the last with two squares to its right; from square 20, column 9, two steps
        // would reach 22 on the next row.
        if (column <= BOARD_SIDE - 3) {
            capture_check(to_square + 1, to_square + 2, message);
        }
        break;
    case DIR_UP:
        if (row >= 2) {
            capture_check(to_square - BOARD_SIDE, to_square - 2 * BOARD_SIDE, message);
        }
        break;
    case DIR_DOWN:
        if (row <= BOARD_SIDE - 3) {
            capture_check(to_square + BOARD_SIDE, to_square + 2 * BOARD_SIDE, message);
        }
        break;
    }
}

// Expects to_square in the top or bottom row. Besides both ways along the row, it looks only
// inwards, down from row 0 and up from row 10.
void capture_edge_row() {
    const char *message = mover().edge_message;
    capture_corner_rule();
    capture_line(DIR_LEFT, message);
    capture_line(DIR_RIGHT, message);
    capture_line(square_row(to_square) == 0 ? DIR_DOWN : DIR_UP, message);
}

// Along the edge only: a piece on the edge never captures along its row.
void capture_edge_column() {
    const char *message = mover().edge_message;
    if (square_column(to_square) == 0) {
        capture_corner_rule();
        capture_line(DIR_UP, message);
        capture_line(DIR_DOWN, message);
    } else {
        capture_line(DIR_UP, message);
        capture_line(DIR_DOWN, message);
        capture_corner_rule();
    }
}

// Has no bounds check of its own, so the caller must pass squares that are on the board.
void capture_three(int victim1, int partner1, int victim2, int partner2, int victim3,
                   int partner3) {
    const char *message = mover().inner_message;
    capture_check(victim1, partner1, message);
    capture_check(victim2, partner2, message);
    capture_check(victim3, partner3, message);
}

// The second ring never tests towards the edge: the edge is not hostile.
void capture_inside() {
    const int near_ring = 1;
    const int far_ring = BOARD_SIDE - 2;
    const int row = square_row(to_square);
    const int column = square_column(to_square);
    const int square = to_square;
    const int down = BOARD_SIDE;
    const bool ring_row = row == near_ring || row == far_ring;
    const bool ring_column = column == near_ring || column == far_ring;
    // On square 12 only 13 with 14 and 23 with 34 are tested, the two directions that lead away
    // from the edges.
    if (ring_row && ring_column) {
        const char *message = mover().inner_message;
        capture_line(column == near_ring ? DIR_RIGHT : DIR_LEFT, message);
        capture_line(row == near_ring ? DIR_DOWN : DIR_UP, message);
    } else if (row == near_ring) {
        // The corners of the ring were dealt with above, so the column here is 2 to 8 and two
        // steps either way stay on the row: square 13 looks as far as 11 and 15.
        capture_three(square + down, square + 2 * down, square - 1, square - 2, square + 1,
                      square + 2);
    } else if (row == far_ring) {
        capture_three(square - down, square - 2 * down, square - 1, square - 2, square + 1,
                      square + 2);
    } else if (column == near_ring) {
        capture_three(square + 1, square + 2, square - down, square - 2 * down, square + down,
                      square + 2 * down);
    } else if (column == far_ring) {
        capture_three(square - 1, square - 2, square - down, square - 2 * down, square + down,
                      square + 2 * down);
    } else {
        // Rows and columns are 2 to 8 here, so all four directions pass the bounds in
        // capture_line.
        const char *message = mover().inner_message;
        capture_line(DIR_LEFT, message);
        capture_line(DIR_RIGHT, message);
        capture_line(DIR_UP, message);
        capture_line(DIR_DOWN, message);
    }
}

void resolve_captures() {
    // Reset before the corner return, so that a move to a corner, which captures nothing, does not
    // keep the last move's list.
    captured_count = 0;
    if (is_corner_square(to_square)) {
        return;
    }
    const int row = square_row(to_square);
    const int column = square_column(to_square);
    if (row == 0 || row == BOARD_SIDE - 1) {
        capture_edge_row();
    } else if (column == 0 || column == BOARD_SIDE - 1) {
        capture_edge_column();
    } else {
        capture_inside();
    }
}
