#include "evaluation.h"

#include <algorithm>
#include <cstdlib>

// Brown pieces on these three squares shut a corner off for good: none of them can be taken,
// as the squares behind them are out of white's reach. The middle one counts most.
namespace {
struct CornerGuard {
    int corner;
    int on_row; // on the corner's row, two squares from it
    int middle;
    int on_column;
    // Brown on both squares beside the corner shuts it as surely: the corner rule can take
    // neither while the other stands.
    int beside_on_row;
    int beside_on_column;
};
} // namespace
static const CornerGuard CORNER_GUARDS[] = {
    {0, 2, 12, 22, 1, 11},
    {10, 8, 20, 32, 9, 21},
    {110, 88, 100, 112, 111, 99},
    {120, 98, 108, 118, 119, 109},
};

static int corner_distance(int square) {
    const int row = square_row(square);
    const int column = square_column(square);
    const int rows = std::min(row, BOARD_SIDE - 1 - row);
    const int columns = std::min(column, BOARD_SIDE - 1 - column);
    return rows + columns;
}

// A corner lies open along a line from the square once the king has left his own.
static bool corner_open_from(const Position &position, int square) {
    for (int direction = 0; direction < RAY_DIRECTIONS; ++direction) {
        if (corner_line_open(position, square, direction)) {
            return true;
        }
    }
    return false;
}

// Squares the king reaches in one move from which a corner lies open.
static int corners_in_two(const Position &position) {
    int count = 0;
    for (int direction = 0; direction < RAY_DIRECTIONS; ++direction) {
        const uint8_t *ray = ray_square[position.king][direction];
        const int length = ray_length[position.king][direction];
        for (int i = 0; i < length && position.stone[ray[i]] == STONE_NONE; ++i) {
            if (is_edge_square(ray[i]) && !is_corner_square(ray[i])) {
                count += corner_open_from(position, ray[i]);
            }
        }
    }
    return count;
}

// Squares as bits of one word, for flooding the board a step at a time.
using Squares = unsigned __int128;

static Squares square_bit(int square) {
    return Squares{1} << square;
}

namespace {
struct FloodMasks {
    Squares board;
    Squares edge;
    Squares corners;
    Squares reserved;
    Squares side_columns; // the left and right edges but their corners: no capture along a row
    Squares not_left;     // no square of the leftmost column
    Squares not_right;    // no square of the rightmost column
};
} // namespace

static FloodMasks make_flood_masks() {
    FloodMasks masks{};
    for (int square = 0; square < SQUARE_COUNT; ++square) {
        masks.board |= square_bit(square);
        if (is_edge_square(square)) {
            masks.edge |= square_bit(square);
        }
        if (is_corner_square(square)) {
            masks.corners |= square_bit(square);
        }
        if (is_reserved(square)) {
            masks.reserved |= square_bit(square);
        }
        const int row = square_row(square);
        const int column = square_column(square);
        if (row > 0 && row < BOARD_SIDE - 1 && (column == 0 || column == BOARD_SIDE - 1)) {
            masks.side_columns |= square_bit(square);
        }
        if (square_column(square) != 0) {
            masks.not_left |= square_bit(square);
        }
        if (square_column(square) != BOARD_SIDE - 1) {
            masks.not_right |= square_bit(square);
        }
    }
    return masks;
}

static const FloodMasks FLOOD = make_flood_masks();

static Squares as_squares(const SquareSet &set) {
    return Squares{set.low} | Squares{set.high} << 64;
}

static int lowest_square(Squares squares) {
    const uint64_t low = static_cast<uint64_t>(squares);
    return low != 0 ? __builtin_ctzll(low)
                    : 64 + __builtin_ctzll(static_cast<uint64_t>(squares >> 64));
}

static int count_squares(Squares squares) {
    return __builtin_popcountll(static_cast<uint64_t>(squares)) +
           __builtin_popcountll(static_cast<uint64_t>(squares >> 64));
}

constexpr int STEP_LEFT = 0;
constexpr int STEP_RIGHT = 1;
constexpr int STEP_UP = 2;
constexpr int STEP_DOWN = 3;

// Every square one step from a square of the set in that direction.
static Squares step(Squares squares, int direction) {
    switch (direction) {
    case STEP_LEFT:
        return squares >> 1 & FLOOD.not_right;
    case STEP_RIGHT:
        return squares << 1 & FLOOD.not_left;
    case STEP_UP:
        return squares >> BOARD_SIDE;
    default:
        return squares << BOARD_SIDE & FLOOD.board;
    }
}

static int opposite(int direction) {
    return direction ^ 1;
}

// A piece of the side to move that reaches the square in one move.
static bool reached_by(const Position &position, int square, uint8_t piece, uint8_t king) {
    for (int direction = 0; direction < RAY_DIRECTIONS; ++direction) {
        const uint8_t *ray = ray_square[square][direction];
        const int length = ray_length[square][direction];
        int i = 0;
        while (i < length && position.stone[ray[i]] == STONE_NONE) {
            ++i;
        }
        if (i < length && (position.stone[ray[i]] == piece || position.stone[ray[i]] == king)) {
            return true;
        }
    }
    return false;
}

// Pieces of the side not to move that the side to move takes with its next move, wherever it
// likes: what the search's horizon would otherwise hide. The corner rule's rare captures are
// left out.
static int pieces_en_prise(const Position &position) {
    const Squares brown = as_squares(position.pieces[SIDE_BROWN]);
    const Squares white = as_squares(position.pieces[SIDE_WHITE]);
    const Squares empty = FLOOD.board & ~brown & ~white & ~FLOOD.reserved;
    const bool brown_moves = position.side == SIDE_BROWN;
    const Squares movers = brown_moves ? brown : white;
    const Squares victims = brown_moves ? white & ~square_bit(position.king) : brown;
    const uint8_t piece = brown_moves ? STONE_BROWN : STONE_WHITE;
    const uint8_t king = brown_moves ? STONE_BROWN : STONE_KING; // brown has none
    Squares taken = 0;
    for (int direction = 0; direction < RAY_DIRECTIONS; ++direction) {
        const int back = opposite(direction);
        Squares arrivals = empty & step(victims, back) & step(step(movers, back), back);
        if (direction == STEP_LEFT || direction == STEP_RIGHT) {
            arrivals &= ~FLOOD.side_columns;
        }
        while (arrivals != 0) {
            const Squares arrival = arrivals & -arrivals;
            arrivals ^= arrival;
            if (reached_by(position, lowest_square(arrival), piece, king)) {
                taken |= step(arrival, direction);
            }
        }
    }
    return count_squares(taken);
}

static Squares beside(Squares squares) {
    return step(squares, STEP_LEFT) | step(squares, STEP_RIGHT) | step(squares, STEP_UP) |
           step(squares, STEP_DOWN);
}

static Squares flood(Squares region, Squares open) {
    for (;;) {
        const Squares grown = (region | beside(region)) & open;
        if (grown == region) {
            return region;
        }
        region = grown;
    }
}

// Empty squares with two brown pieces or more around them, diagonals too: one more brown piece
// there joins them into a wall the king cannot cross.
static Squares cordon_gaps(Squares brown, Squares empty) {
    const Squares across = step(brown, STEP_LEFT) | step(brown, STEP_RIGHT);
    Squares once = 0;
    Squares twice = 0;
    for (const Squares around :
         {step(brown, STEP_LEFT), step(brown, STEP_RIGHT), step(brown, STEP_UP),
          step(brown, STEP_DOWN), step(across, STEP_UP), step(across, STEP_DOWN)}) {
        twice |= once & around;
        once |= around;
    }
    // The diagonal shifts hold two neighbours each: a square beside both counts twice.
    const Squares left_right = step(brown, STEP_LEFT) & step(brown, STEP_RIGHT);
    twice |= (step(left_right, STEP_UP) | step(left_right, STEP_DOWN));
    return twice & empty & ~FLOOD.reserved;
}

// With every gap filled the king would reach no edge: the outside, flooded in from the edge,
// stops at brown pieces and at the gaps. The gaps it touches on the king's side are the pieces
// brown still needs.
static int ring_gaps_score(const Position &position, Squares brown, Squares open, Squares region,
                           const EvalWeights &weights) {
    const Squares gaps = cordon_gaps(brown, open & ~as_squares(position.pieces[SIDE_WHITE]));
    const Squares unfilled = open & ~gaps;
    // Mostly the king walks to the edge round the gaps: that is seen in a few steps.
    Squares walk = square_bit(position.king);
    for (;;) {
        const Squares grown = (walk | beside(walk)) & unfilled;
        if ((grown & FLOOD.edge) != 0) {
            return 0;
        }
        if (grown == walk) {
            break;
        }
        walk = grown;
    }
    const Squares outer = flood(FLOOD.edge & unfilled, unfilled);
    const Squares inner = flood(walk, region & ~outer);
    return count_squares(inner & gaps & beside(outer)) * weights.ring_gap - weights.ring_almost;
}

// The weights that differ with the side that judges: white's own where it has them.
namespace {
struct View {
    bool white;
    int white_worth;
    int brown_worth;
    int reachable_corner;
    int corner_held;
    int corner_beside;
};
} // namespace

static View view_of(int engine_side, const EvalWeights &weights) {
    if (engine_side == SIDE_WHITE) {
        return {true,
                weights.white_own,
                weights.white_brown,
                weights.white_reachable_corner,
                weights.white_corner_held,
                weights.white_corner_beside};
    }
    return {false,
            weights.white,
            weights.brown,
            weights.reachable_corner,
            weights.corner_held,
            weights.corner_beside};
}

// Where the king could walk if white pieces made way and brown's stayed: the corners and edge
// squares brown has walled off, or brown's closed ring. Inside a ring white's hope lies in
// pieces outside that can break it, and brown's in shrinking it. A ring that one brown piece
// per gap would close is nearly as good, the fewer gaps the better.
static int wall_score(const Position &position, const View &view, const EvalWeights &weights) {
    const Squares brown = as_squares(position.pieces[SIDE_BROWN]);
    const Squares open = FLOOD.board & ~brown;
    const Squares king = square_bit(position.king);
    const Squares region = flood(king, open);
    const int edges = count_squares(region & FLOOD.edge);
    if (edges > 0) {
        int score = count_squares(region & FLOOD.corners) * view.reachable_corner +
                    edges * weights.reachable_edge;
        if (weights.ring_almost != 0) {
            score += ring_gaps_score(position, brown, open, region, weights);
        }
        return score;
    }
    const Squares outside = as_squares(position.pieces[SIDE_WHITE]) & ~region;
    return -weights.encircled + count_squares(region) * weights.ring_room +
           count_squares(outside) * weights.white_outside;
}

// Guards of a corner far from the king are worth less to brown, who needs those pieces to
// enclose him. White fears every seal all the same, as a sealed corner is lost to it for good.
static bool near_corner(int king, int corner) {
    const int half = BOARD_SIDE / 2;
    return std::abs(square_row(king) - square_row(corner)) <= half &&
           std::abs(square_column(king) - square_column(corner)) <= half;
}

static int corner_guard_score(const Position &position, const View &view,
                              const EvalWeights &weights) {
    int score = 0;
    for (const CornerGuard &guard : CORNER_GUARDS) {
        const bool near = near_corner(position.king, guard.corner);
        const bool on_row = position.stone[guard.on_row] == STONE_BROWN;
        const bool on_column = position.stone[guard.on_column] == STONE_BROWN;
        const uint8_t middle = position.stone[guard.middle];
        const int weight = (on_row + on_column) * weights.guard_side +
                           (middle == STONE_BROWN) * weights.guard_middle;
        score -= weight * weights.corner_guard / (near ? 2 : 4);
        const bool shut = on_row && on_column && middle == STONE_BROWN;
        if (view.white && (shut || (position.stone[guard.beside_on_row] == STONE_BROWN &&
                                    position.stone[guard.beside_on_column] == STONE_BROWN))) {
            score -= weights.white_sealed;
        } else if (near && shut) {
            score -= weights.corner_sealed;
        } else if (middle == STONE_WHITE) {
            score += view.corner_held;
        }
        if (position.king == guard.middle) {
            score += ((position.stone[guard.beside_on_row] != STONE_BROWN) +
                      (position.stone[guard.beside_on_column] != STONE_BROWN)) *
                     weights.king_by_corner;
        }
        score += ((position.stone[guard.beside_on_row] == STONE_WHITE) +
                  (position.stone[guard.beside_on_column] == STONE_WHITE)) *
                 view.corner_beside;
    }
    return score;
}

// Brown pieces with another beside them, diagonals too: a cordon is built of such chains, and
// a piece alone is a piece white can pick off.
static int brown_in_contact(const Position &position) {
    const Squares brown = as_squares(position.pieces[SIDE_BROWN]);
    const Squares across = step(brown, STEP_LEFT) | step(brown, STEP_RIGHT);
    const Squares rows = across | brown;
    const Squares beside = across | step(rows, STEP_UP) | step(rows, STEP_DOWN);
    return count_squares(brown & beside);
}

// Brown pieces beside the king, squared by their number. Off the edge they close the enclosure
// (the throne beside him never holds one); on the edge the third shuts him in there, where no
// corner is reached until white's own pieces break him out.
static int brown_beside_squared(const Position &position) {
    int count = 0;
    for (int direction = 0; direction < RAY_DIRECTIONS; ++direction) {
        count += ray_length[position.king][direction] > 0 &&
                 position.stone[ray_square[position.king][direction][0]] == STONE_BROWN;
    }
    return count * count;
}

static int king_moves(const Position &position) {
    int count = 0;
    for (int direction = 0; direction < RAY_DIRECTIONS; ++direction) {
        const uint8_t *ray = ray_square[position.king][direction];
        const int length = ray_length[position.king][direction];
        for (int i = 0; i < length && position.stone[ray[i]] == STONE_NONE; ++i) {
            ++count;
        }
    }
    return count;
}

// White counts material by what each side has lost, so that an even game scores about even: a
// draw then looks no better to it than play. Brown counts what is left, by which a draw is far
// worse than play.
constexpr int WHITE_MEN_AT_START = 12;
constexpr int BROWN_MEN_AT_START = 24;

int evaluate(const Position &position, int engine_side, const EvalWeights &weights) {
    const int king = position.king;
    const int white_men = count_pieces(position.pieces[SIDE_WHITE]) - 1;
    const int brown_men = count_pieces(position.pieces[SIDE_BROWN]);
    const View view = view_of(engine_side, weights);
    int score = white_men * view.white_worth - brown_men * view.brown_worth;
    if (view.white) {
        score += BROWN_MEN_AT_START * view.brown_worth - WHITE_MEN_AT_START * view.white_worth;
    }
    // A piece about to go counts at its plain worth in either view: at white's own worth white
    // played worse.
    if (const int en_prise = pieces_en_prise(position)) {
        const int value = position.side == SIDE_WHITE ? weights.brown : -weights.white;
        score += value * weights.en_prise * (en_prise > 1 ? 3 : 2) / 200;
    }
    score -= brown_in_contact(position) * weights.brown_contact;
    score += king_open_corners(position) * weights.open_corner;
    score += corners_in_two(position) * weights.corner_in_two;
    score +=
        king_moves(position) *
        (weights.king_move + std::max(weights.few_white - white_men, 0) * weights.king_move_alone);
    if (is_edge_square(king)) {
        score += weights.king_on_edge;
        if (view.white && white_men >= weights.few_white) {
            score -= brown_beside_squared(position) * weights.edge_beside;
        }
    } else {
        score -= brown_beside_squared(position) * weights.enclosed_side;
    }
    score -= corner_distance(king) * weights.corner_distance;
    score += wall_score(position, view, weights);
    score += corner_guard_score(position, view, weights);
    return position.side == SIDE_WHITE ? score : -score;
}

namespace {
struct NamedWeight {
    const char *name;
    int EvalWeights::*weight;
};
} // namespace

static const NamedWeight NAMED_WEIGHTS[] = {
    {"white", &EvalWeights::white},
    {"brown", &EvalWeights::brown},
    {"white_own", &EvalWeights::white_own},
    {"white_brown", &EvalWeights::white_brown},
    {"open_corner", &EvalWeights::open_corner},
    {"corner_in_two", &EvalWeights::corner_in_two},
    {"king_move", &EvalWeights::king_move},
    {"few_white", &EvalWeights::few_white},
    {"king_move_alone", &EvalWeights::king_move_alone},
    {"king_on_edge", &EvalWeights::king_on_edge},
    {"edge_beside", &EvalWeights::edge_beside},
    {"enclosed_side", &EvalWeights::enclosed_side},
    {"corner_guard", &EvalWeights::corner_guard},
    {"corner_sealed", &EvalWeights::corner_sealed},
    {"white_sealed", &EvalWeights::white_sealed},
    {"corner_held", &EvalWeights::corner_held},
    {"corner_beside", &EvalWeights::corner_beside},
    {"corner_distance", &EvalWeights::corner_distance},
    {"king_by_corner", &EvalWeights::king_by_corner},
    {"encircled", &EvalWeights::encircled},
    {"ring_room", &EvalWeights::ring_room},
    {"white_outside", &EvalWeights::white_outside},
    {"reachable_corner", &EvalWeights::reachable_corner},
    {"white_corner_held", &EvalWeights::white_corner_held},
    {"white_corner_beside", &EvalWeights::white_corner_beside},
    {"white_reachable_corner", &EvalWeights::white_reachable_corner},
    {"reachable_edge", &EvalWeights::reachable_edge},
    {"guard_side", &EvalWeights::guard_side},
    {"guard_middle", &EvalWeights::guard_middle},
    {"en_prise", &EvalWeights::en_prise},
    {"brown_contact", &EvalWeights::brown_contact},
    {"ring_almost", &EvalWeights::ring_almost},
    {"ring_gap", &EvalWeights::ring_gap},
};

int *find_eval_weight(EvalWeights &weights, const std::string &name) {
    for (const NamedWeight &named : NAMED_WEIGHTS) {
        if (name == named.name) {
            return &(weights.*named.weight);
        }
    }
    return nullptr;
}

bool set_eval_weight(EvalWeights &weights, const std::string &name, int value) {
    int *weight = find_eval_weight(weights, name);
    if (weight != nullptr) {
        *weight = value;
    }
    return weight != nullptr;
}
