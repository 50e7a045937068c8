#include "search.h"

#include <algorithm>

// Weights in hundredths of a white piece.
constexpr int VALUE_WHITE = 100;
constexpr int VALUE_BROWN = 55;
constexpr int VALUE_OPEN_CORNER = 250;  // brown must answer it at once
constexpr int VALUE_CORNER_IN_TWO = 60; // a square the king reaches that sees a corner
constexpr int VALUE_KING_MOVE = 4;
constexpr int VALUE_KING_ON_EDGE = 30;  // out of reach of any enclosure
constexpr int VALUE_ENCLOSED_SIDE = 45; // brown beside the king, squared by their number
constexpr int VALUE_CORNER_GUARD = 22;
constexpr int VALUE_CORNER_DISTANCE = 6;

// Brown pieces here shut a corner off; the square diagonal to the corner's neighbour counts most.
namespace {
struct Guard {
    int square;
    int weight;
};
} // namespace
static const Guard GUARDS[] = {
    {2, 2},  {22, 2},  {12, 3},  {8, 2},  {32, 2},  {20, 3},
    {88, 2}, {112, 2}, {100, 3}, {98, 2}, {118, 2}, {108, 3},
};

static int corner_distance(int square) {
    const int row = square_row(square);
    const int column = square_column(square);
    const int rows = std::min(row, BOARD_SIDE - 1 - row);
    const int columns = std::min(column, BOARD_SIDE - 1 - column);
    return rows + columns;
}

// Squares the king reaches in one move from which a corner lies open.
static int corners_in_two(const Position &position) {
    int count = 0;
    Position moved = position;
    moved.stone[position.king] = STONE_NONE;
    for (int direction = 0; direction < RAY_DIRECTIONS; ++direction) {
        const uint8_t *ray = ray_square[position.king][direction];
        const int length = ray_length[position.king][direction];
        for (int i = 0; i < length && position.stone[ray[i]] == STONE_NONE; ++i) {
            if (is_edge_square(ray[i]) && !is_corner_square(ray[i])) {
                moved.king = ray[i];
                count += king_open_corners(moved) > 0;
            }
        }
    }
    return count;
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

int evaluate(const Position &position) {
    const int king = position.king;
    int score = (count_pieces(position.pieces[SIDE_WHITE]) - 1) * VALUE_WHITE -
                count_pieces(position.pieces[SIDE_BROWN]) * VALUE_BROWN;
    score += king_open_corners(position) * VALUE_OPEN_CORNER;
    score += corners_in_two(position) * VALUE_CORNER_IN_TWO;
    score += king_moves(position) * VALUE_KING_MOVE;
    if (is_edge_square(king)) {
        score += VALUE_KING_ON_EDGE;
    } else {
        int brown_beside = 0;
        for (int i = 0; i < enclosure_count[king]; ++i) {
            brown_beside += position.stone[enclosure_square[king][i]] == STONE_BROWN;
        }
        score -= brown_beside * brown_beside * VALUE_ENCLOSED_SIDE;
    }
    score -= corner_distance(king) * VALUE_CORNER_DISTANCE;
    for (const Guard &guard : GUARDS) {
        if (position.stone[guard.square] == STONE_BROWN) {
            score -= guard.weight * VALUE_CORNER_GUARD / 2;
        }
    }
    return position.side == SIDE_WHITE ? score : -score;
}
