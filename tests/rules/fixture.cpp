/*
 * Helpers that let the rule tests set up, read and play on the program's global board. Text
 * pictures become piece codes in the board, and the queries read them back. Move generation asks
 * validate_move about candidate squares through the globals from_square and to_square; random_move
 * picks from those answers, and commit hands a chosen pair to commit_move. Since this state is
 * shared, a test must load or set up a position before asking about it.
 */
#include "fixture.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "play/particles.h"
#include "rules/game_state.h"
#include "rules/move_commit.h"
#include "rules/move_validation.h"

const Picture START_POSITION = {
    ". . . c c c c c . . .", //
    ". . . . . c . . . . .", //
    ". . . . . . . . . . .", //
    "c . . . . + . . . . c", //
    "c . . . + + + . . . c", //
    "c c . + + B + + . c c", //
    "c . . . + + + . . . c", //
    "c . . . . + . . . . c", //
    ". . . . . . . . . . .", //
    ". . . . . c . . . . .", //
    ". . . c c c c c . . .", //
};

static int piece_code(char symbol) {
    switch (symbol) {
    case '.':
        return PIECE_NONE;
    case 'c':
        return PIECE_BROWN;
    case '+':
        return PIECE_WHITE;
    case 'B':
        return PIECE_KING;
    }
    throw std::invalid_argument(std::string("unknown piece symbol ") + symbol);
}

void load_picture(const Picture &picture) {
    for (int row = 0; row < BOARD_SIDE; ++row) {
        int column = 0;
        for (const char *symbol = picture[row]; *symbol != '\0'; ++symbol) {
            if (*symbol == ' ') {
                continue;
            }
            // Checked before the write: a twelfth symbol in row 0 would otherwise land on square
            // 11, the first of row 1.
            if (column == BOARD_SIDE) {
                throw std::invalid_argument("picture row too long");
            }
            board[row * BOARD_SIDE + column].piece = piece_code(*symbol);
            ++column;
        }
        // Rows are written as they are parsed, so a throw leaves the earlier rows, and part of
        // this one, already on the board.
        if (column != BOARD_SIDE) {
            throw std::invalid_argument("picture row too short");
        }
    }
}

std::array<int, SQUARE_COUNT> board_pieces() {
    std::array<int, SQUARE_COUNT> pieces{};
    for (int square = 0; square < SQUARE_COUNT; ++square) {
        pieces[square] = board[square].piece;
    }
    return pieces;
}

int count_pieces(int piece) {
    int count = 0;
    for (const Cell &cell : board) {
        count += cell.piece == piece;
    }
    return count;
}

bool belongs_to_mover(int piece) {
    // The king moves with white, and an empty square belongs to neither side.
    return brown_to_move ? piece == PIECE_BROWN : (piece == PIECE_WHITE || piece == PIECE_KING);
}

// Only squares on the piece's row and column can be legal; the wrap-around and diagonal
// refusals are covered by the table of validation cases.
std::vector<int> legal_targets(int from) {
    std::vector<int> targets;
    for (int to = 0; to < SQUARE_COUNT; ++to) {
        if (square_row(to) != square_row(from) && square_column(to) != square_column(from)) {
            continue;
        }
        // Probing overwrites both globals and leaves them at the last square tried, so callers
        // must set them again before committing. The piece's own square gets MOVE_CANCELLED, not
        // MOVE_OK, and so is left out.
        from_square = from;
        to_square = to;
        if (validate_move() == MOVE_OK) {
            targets.push_back(to);
        }
    }
    return targets;
}

bool random_move(std::mt19937 &random, int &from, int &to) {
    std::vector<int> pieces;
    for (int square = 0; square < SQUARE_COUNT; ++square) {
        if (belongs_to_mover(board[square].piece)) {
            pieces.push_back(square);
        }
    }
    // After the shuffle the first piece with a target is taken, so blocked pieces are merely
    // passed over. When none can move, from and to stay untouched.
    std::shuffle(pieces.begin(), pieces.end(), random);
    for (int piece : pieces) {
        const std::vector<int> targets = legal_targets(piece);
        if (!targets.empty()) {
            from = piece;
            to = targets[random() % targets.size()];
            return true;
        }
    }
    return false;
}

int count_bursts(void (*action)()) {
    const unsigned seed = 20240611;
    std::srand(seed);
    action();
    // The draw after the action marks how far it advanced the sequence. Replaying the seed with 0,
    // 1, 2... bursts finds the count that reaches the same draw; an action with two bursts matches
    // at 2, and no match up to 8 gives -1.
    const int next_draw = std::rand();
    for (int bursts = 0; bursts <= 8; ++bursts) {
        std::srand(seed);
        for (int i = 0; i < bursts; ++i) {
            burst_particles();
        }
        if (std::rand() == next_draw) {
            return bursts;
        }
    }
    return -1;
}

void commit(int from, int to) {
    from_square = from;
    to_square = to;
    commit_move(true);
}

TempWorkDir::TempWorkDir() : old_dir_(std::filesystem::current_path()) {
    std::string pattern = (std::filesystem::temp_directory_path() / "rules-XXXXXX").string();
    // mkdtemp replaces the X characters in place, so pattern holds the real directory name
    // afterwards.
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot create a temporary directory");
    }
    dir_ = pattern;
    std::filesystem::current_path(dir_);
}

TempWorkDir::~TempWorkDir() {
    // Step out of the directory before deleting it. The error_code overload keeps a failed removal
    // from throwing out of the destructor.
    std::filesystem::current_path(old_dir_);
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
}
