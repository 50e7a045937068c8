/*
 * Keeps the engine's board and plays the rules on it from tables worked out in advance.
 * build_tables fills rays, capture checks, enclosures and hash keys once, and the move functions
 * then only look them up. A move goes through make_move, which shifts the piece, judges the
 * result, takes captures and passes the turn, leaving in Undo what unmake_move needs. put and lift
 * change the stones, the occupancy sets and the key together, so the three agree. Moves must be
 * unmade in the reverse of the order they were made.
 */
#include "position.h"

#include <mutex>
#include <random>

#include "rules/captures.h"
#include "rules/win.h"

int ray_length[SQUARE_COUNT][RAY_DIRECTIONS];
uint8_t ray_square[SQUARE_COUNT][RAY_DIRECTIONS][BOARD_SIDE - 1];
int enclosure_count[SQUARE_COUNT];
uint8_t enclosure_square[SQUARE_COUNT][4];

namespace {
struct CaptureCheck {
    // A piece arriving on the square that owns this check takes the victim if the partner square
    // holds a piece of its side.
    uint8_t victim;
    uint8_t partner;
};
} // namespace

// Corner rule checks plus at most four line checks.
constexpr int CHECKS_MAX = 6;
static int check_count[SQUARE_COUNT];
static CaptureCheck checks[SQUARE_COUNT][CHECKS_MAX];

// Squares as bits of one word, for moving a whole set one step at a time.
using Squares = unsigned __int128;
// These masks drop the bits that a sideways step carries round into the neighbouring row.
static Squares not_left_column;
static Squares not_right_column;
static Squares corner_rule_squares;

static uint64_t stone_keys[4][SQUARE_COUNT];
// Part of the key exactly while brown is to move, so the same stones with the other side to move
// hash differently.
static uint64_t brown_key;

// Directions are left, right, up, down; row 0 is the top row and holds the lowest squares.
static const int ROW_STEP[RAY_DIRECTIONS] = {0, 0, -1, 1};
static const int COLUMN_STEP[RAY_DIRECTIONS] = {-1, 1, 0, 0};

static bool on_board(int row, int column) {
    return row >= 0 && row < BOARD_SIDE && column >= 0 && column < BOARD_SIDE;
}

static void add_check(int square, int victim, int partner) {
    checks[square][check_count[square]++] = {static_cast<uint8_t>(victim),
                                             static_cast<uint8_t>(partner)};
}

// Each region keeps its own checks: a piece on a side column never captures along its row.
static void init_checks(int square) {
    // A corner gets no checks: only the king may land there, and that ends the game before
    // captures are looked at.
    check_count[square] = 0;
    if (is_corner_square(square)) {
        return;
    }
    for (const CornerRule &rule : CORNER_RULES) {
        if (rule.to_square == square) {
            add_check(square, rule.victim, rule.partner);
        }
    }
    const int row = square_row(square);
    const int column = square_column(square);
    const bool side_column =
        row > 0 && row < BOARD_SIDE - 1 && (column == 0 || column == BOARD_SIDE - 1);
    for (int direction = 0; direction < RAY_DIRECTIONS; ++direction) {
        if (side_column && ROW_STEP[direction] == 0) {
            continue;
        }
        // The partner stands two steps off with the victim between them. From square 36, row 3 and
        // column 3, the downward check has victim 47 and partner 58.
        const int far_row = row + 2 * ROW_STEP[direction];
        const int far_column = column + 2 * COLUMN_STEP[direction];
        if (on_board(far_row, far_column)) {
            add_check(square,
                      (row + ROW_STEP[direction]) * BOARD_SIDE + column + COLUMN_STEP[direction],
                      far_row * BOARD_SIDE + far_column);
        }
    }
}

// A square beside the throne takes its list from THRONE_NEIGHBOURS. Brown cannot move onto the
// throne, so the plain four neighbours could not all turn brown there.
static void init_enclosure(int square) {
    enclosure_count[square] = 0;
    for (const ThroneNeighbour &beside : THRONE_NEIGHBOURS) {
        if (beside.king_square == square) {
            for (int enclosing : beside.enclosing) {
                enclosure_square[square][enclosure_count[square]++] =
                    static_cast<uint8_t>(enclosing);
            }
            return;
        }
    }
    // A count of 0 tells judge that the king cannot be taken here. It also keeps the loop below
    // from stepping off the board.
    if (is_edge_square(square)) {
        return;
    }
    for (int direction = 0; direction < RAY_DIRECTIONS; ++direction) {
        enclosure_square[square][enclosure_count[square]++] = static_cast<uint8_t>(
            square + ROW_STEP[direction] * BOARD_SIDE + COLUMN_STEP[direction]);
    }
}

static void build_tables() {
    for (int square = 0; square < SQUARE_COUNT; ++square) {
        for (int direction = 0; direction < RAY_DIRECTIONS; ++direction) {
            int row = square_row(square) + ROW_STEP[direction];
            int column = square_column(square) + COLUMN_STEP[direction];
            int length = 0;
            // Squares are stored nearest first, so whoever walks a ray can stop at the first piece
            // in the way.
            while (on_board(row, column)) {
                ray_square[square][direction][length++] =
                    static_cast<uint8_t>(row * BOARD_SIDE + column);
                row += ROW_STEP[direction];
                column += COLUMN_STEP[direction];
            }
            ray_length[square][direction] = length;
        }
        init_checks(square);
        init_enclosure(square);
    }
    for (int square = 0; square < SQUARE_COUNT; ++square) {
        if (square_column(square) != 0) {
            not_left_column |= Squares{1} << square;
        }
        if (square_column(square) != BOARD_SIDE - 1) {
            not_right_column |= Squares{1} << square;
        }
    }
    for (const CornerRule &rule : CORNER_RULES) {
        corner_rule_squares |= Squares{1} << rule.to_square;
    }
    // A fixed seed: keys, and so searches, repeat from run to run.
    std::mt19937_64 random(0x5713a4dull);
    for (auto &keys : stone_keys) {
        for (uint64_t &key : keys) {
            key = random();
        }
    }
    brown_key = random();
}

// Search threads only read the tables; whoever comes first builds them.
void init_position_tables() {
    static std::once_flag built;
    // Threads that arrive during the build wait here until it is done, so none goes on with
    // half-filled tables.
    std::call_once(built, build_tables);
}

// Adds the square if it is absent and removes it if present, so callers must know which of the two
// they are doing.
static void toggle(SquareSet &set, int square) {
    if (square < 64) {
        set.low ^= uint64_t{1} << square;
    } else {
        set.high ^= uint64_t{1} << (square - 64);
    }
}

int count_pieces(const SquareSet &set) {
    return __builtin_popcountll(set.low) + __builtin_popcountll(set.high);
}

// The set must not be empty, as counting the trailing zeros of 0 is undefined. Masking with the
// value less one clears the lowest bit: a low word of 12 returns square 2 and leaves 8.
int pop_square(SquareSet &set) {
    if (set.low != 0) {
        const int square = __builtin_ctzll(set.low);
        set.low &= set.low - 1;
        return square;
    }
    const int square = 64 + __builtin_ctzll(set.high);
    set.high &= set.high - 1;
    return square;
}

// Whatever is not brown counts as white, the king and an empty square too, so emptiness has to be
// tested first.
static int side_of(uint8_t stone) {
    return stone == STONE_BROWN ? SIDE_BROWN : SIDE_WHITE;
}

// The square must be empty: an old stone would stay behind in the sets and in the key.
static void put(Position &position, int square, uint8_t stone) {
    position.stone[square] = stone;
    toggle(position.pieces[side_of(stone)], square);
    position.key ^= stone_keys[stone][square];
}

// The square must hold a stone, which is read before it is cleared because the set and the key
// depend on it.
static void lift(Position &position, int square) {
    const uint8_t stone = position.stone[square];
    position.stone[square] = STONE_NONE;
    toggle(position.pieces[side_of(stone)], square);
    position.key ^= stone_keys[stone][square];
}

// Does not ask who moved last: a king who steps between enclosing brown pieces loses just as one
// who is shut in.
static int judge(const Position &position) {
    const int king = position.king;
    if (is_corner_square(king)) {
        return RESULT_WHITE_WINS;
    }
    const int count = enclosure_count[king];
    // Without this the loop below would find nothing missing and give brown the win over a king on
    // the edge.
    if (count == 0) {
        return RESULT_NONE;
    }
    for (int i = 0; i < count; ++i) {
        if (position.stone[enclosure_square[king][i]] != STONE_BROWN) {
            return RESULT_NONE;
        }
    }
    return RESULT_BROWN_WINS;
}

bool set_position(Position &position, const int pieces[SQUARE_COUNT], int brown_to_move) {
    // Built aside and copied over only at the end, so a refused board leaves the caller's position
    // as it was.
    Position built{};
    int kings = 0;
    for (int square = 0; square < SQUARE_COUNT; ++square) {
        switch (pieces[square]) {
        case PIECE_NONE:
            break;
        case PIECE_BROWN:
            put(built, square, STONE_BROWN);
            break;
        case PIECE_WHITE:
            put(built, square, STONE_WHITE);
            break;
        case PIECE_KING:
            put(built, square, STONE_KING);
            built.king = square;
            ++kings;
            break;
        default:
            return false;
        }
    }
    if (kings != 1) {
        return false;
    }
    built.side = brown_to_move ? SIDE_BROWN : SIDE_WHITE;
    if (built.side == SIDE_BROWN) {
        built.key ^= brown_key;
    }
    built.result = judge(built);
    position = built;
    return true;
}

bool set_position(Position &position, const Cell cells[SQUARE_COUNT], int brown_to_move) {
    int pieces[SQUARE_COUNT];
    for (int square = 0; square < SQUARE_COUNT; ++square) {
        pieces[square] = cells[square].piece;
    }
    return set_position(position, pieces, brown_to_move);
}

void set_start_position(Position &position) {
    int pieces[SQUARE_COUNT] = {};
    for (int square : BROWN_START) {
        pieces[square] = PIECE_BROWN;
    }
    for (int square : WHITE_START) {
        pieces[square] = PIECE_WHITE;
    }
    pieces[THRONE] = PIECE_KING;
    // The 0 gives white the first move.
    set_position(position, pieces, 0);
}

int generate_moves(const Position &position, Move *moves) {
    if (position.result != RESULT_NONE) {
        return 0;
    }
    int count = 0;
    // A copy, since pop_square empties the set as it goes.
    SquareSet own = position.pieces[position.side];
    while (own.low != 0 || own.high != 0) {
        const int from = pop_square(own);
        const bool king = from == position.king;
        for (int direction = 0; direction < RAY_DIRECTIONS; ++direction) {
            const uint8_t *ray = ray_square[from][direction];
            const int length = ray_length[from][direction];
            for (int i = 0; i < length; ++i) {
                const int to = ray[i];
                if (position.stone[to] != STONE_NONE) {
                    break;
                }
                // An empty reserved square is skipped but does not end the line: other pieces may
                // pass over the throne, though not stop on it.
                if (king || !is_reserved(to)) {
                    moves[count++] = make_move(from, to);
                }
            }
        }
    }
    return count;
}

// Walks the one line from the piece towards the square, as the generator would: quick enough
// to try a remembered move before generating the rest.
bool is_legal_move(const Position &position, Move move) {
    const int from = move_from(move);
    const int to = move_to(move);
    // The 7 bits of the target reach 127 and the origin can go higher still, while squares end at
    // 120. A remembered move must not index past the tables.
    if (position.result != RESULT_NONE || from >= SQUARE_COUNT || to >= SQUARE_COUNT) {
        return false;
    }
    const uint8_t stone = position.stone[from];
    if (stone == STONE_NONE || side_of(stone) != position.side ||
        (stone != STONE_KING && is_reserved(to))) {
        return false;
    }
    for (int direction = 0; direction < RAY_DIRECTIONS; ++direction) {
        const uint8_t *ray = ray_square[from][direction];
        const int length = ray_length[from][direction];
        // The target is tested for being empty before it is compared, so a move onto a piece
        // fails.
        for (int i = 0; i < length && position.stone[ray[i]] == STONE_NONE; ++i) {
            if (ray[i] == to) {
                return true;
            }
        }
    }
    return false;
}

// The stone that takes, and the stone taken, for the side that moves.
static bool is_partner(uint8_t stone, int side) {
    // The king helps white to take, though he is no victim himself.
    return side == SIDE_BROWN ? stone == STONE_BROWN
                              : (stone == STONE_WHITE || stone == STONE_KING);
}

// The king's stone is left out on purpose: he falls only by enclosure, in judge, not by a capture
// check.
static uint8_t victim_of(int side) {
    return side == SIDE_BROWN ? STONE_WHITE : STONE_BROWN;
}

void make_move(Position &position, Move move, Undo &undo) {
    const int from = move_from(move);
    const int to = move_to(move);
    undo.move = move;
    undo.result = position.result;
    undo.key = position.key;
    undo.captured_count = 0;
    const uint8_t stone = position.stone[from];
    // Lifted before the checks run, so the moving piece cannot serve as its own partner from the
    // square it left.
    lift(position, from);
    put(position, to, stone);
    if (stone == STONE_KING) {
        position.king = to;
    }
    // Judged with the victims still on the board, and a deciding move takes nothing. Captures made
    // first could change what judge sees.
    position.result = judge(position);
    if (position.result == RESULT_NONE) {
        const uint8_t victim = victim_of(position.side);
        for (int i = 0; i < check_count[to]; ++i) {
            const CaptureCheck &check = checks[to][i];
            // A victim already lifted no longer matches, so no piece is taken or recorded twice.
            if (position.stone[check.victim] == victim &&
                is_partner(position.stone[check.partner], position.side)) {
                lift(position, check.victim);
                undo.captured[undo.captured_count++] = check.victim;
            }
        }
    }
    pass_turn(position);
}

void pass_turn(Position &position) {
    position.side ^= 1;
    position.key ^= brown_key;
}

void unmake_move(Position &position, const Undo &undo) {
    // The turn goes back first, because victim_of must name the stone that the mover's side took.
    position.side ^= 1;
    const uint8_t victim = victim_of(position.side);
    for (int i = 0; i < undo.captured_count; ++i) {
        put(position, undo.captured[i], victim);
    }
    const int from = move_from(undo.move);
    const int to = move_to(undo.move);
    const uint8_t stone = position.stone[to];
    lift(position, to);
    put(position, from, stone);
    if (stone == STONE_KING) {
        position.king = from;
    }
    position.result = undo.result;
    // Overwrites whatever put and lift did to the key and brings back the turn's part of it, which
    // was not toggled here.
    position.key = undo.key;
}

int count_captures(const Position &position, Move move) {
    const int from = move_from(move);
    const int to = move_to(move);
    const uint8_t victim = victim_of(position.side);
    int count = 0;
    for (int i = 0; i < check_count[to]; ++i) {
        const CaptureCheck &check = checks[to][i];
        // The piece still stands on its old square here, unlike in make_move, so that square must
        // be ruled out as partner.
        count += position.stone[check.victim] == victim && check.partner != from &&
                 is_partner(position.stone[check.partner], position.side);
    }
    return count;
}

// May name squares where nothing is taken, as partners are not looked at; count_captures settles
// it.
SquareSet capture_squares(const Position &position) {
    SquareSet victims = position.pieces[position.side ^ 1];
    if (position.side == SIDE_BROWN) {
        // Brown cannot capture the king, so the squares beside him alone do not count.
        toggle(victims, position.king);
    }
    const Squares set = Squares{victims.low} | Squares{victims.high} << 64;
    // Shifting by 1 moves the set a column, by BOARD_SIDE a row. Square 10 shifted up becomes 11,
    // the left column of the next row, and is masked out. Bits above 120 may be left over from the
    // bottom row, so the result is for contains on board squares, not for popping.
    const Squares beside = (set << 1 & not_left_column) | (set >> 1 & not_right_column) |
                           set << BOARD_SIDE | set >> BOARD_SIDE | corner_rule_squares;
    return {static_cast<uint64_t>(beside), static_cast<uint64_t>(beside >> 64)};
}

bool corner_line_open(const Position &position, int square, int direction) {
    const uint8_t *ray = ray_square[square][direction];
    const int length = ray_length[square][direction];
    // The length is tested first, as a square at the border has an empty ray with no last square
    // to read. Only lines along the edge end in a corner.
    if (length == 0 || !is_corner_square(ray[length - 1])) {
        return false;
    }
    for (int i = 0; i < length; ++i) {
        if (position.stone[ray[i]] != STONE_NONE && ray[i] != position.king) {
            return false;
        }
    }
    return true;
}

int king_open_corners(const Position &position) {
    int open = 0;
    for (int direction = 0; direction < RAY_DIRECTIONS; ++direction) {
        // Each open line adds 1: a king in the top row, away from its ends and with the rest of
        // the row empty, gives 2, and one off the edge gives 0.
        open += corner_line_open(position, position.king, direction);
    }
    return open;
}
