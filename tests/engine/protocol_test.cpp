#include <chrono>
#include <cstdlib>
#include <future>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/protocol.h"
#include "rules/fixture.h"
#include "rules/game_state.h"

namespace {

// Rows from the top, spaces ignored: b brown, w white, k king, . empty.
std::string board_text(std::vector<std::string> rows) {
    std::string text;
    for (const std::string &row : rows) {
        for (char symbol : row) {
            if (symbol != ' ') {
                text += symbol;
            }
        }
    }
    return text;
}

std::string with_piece(std::string text, int square, char piece) {
    text.replace(static_cast<size_t>(square), 1, 1, piece);
    return text;
}

const std::string START = board_text({
    ". . . b b b b b . . .", //
    ". . . . . b . . . . .", //
    ". . . . . . . . . . .", //
    "b . . . . w . . . . b", //
    "b . . . w w w . . . b", //
    "b b . w w k w w . b b", //
    "b . . . w w w . . . b", //
    "b . . . . w . . . . b", //
    ". . . . . . . . . . .", //
    ". . . . . b . . . . .", //
    ". . . b b b b b . . .", //
});

// The king on f11 sees a11 along the top row.
const std::string KING_NEAR_CORNER = board_text({
    ". . . . . k b . . . .", //
    ". . . . . . . . . . .", //
    ". . . . . . . . . . .", //
    ". . . . . . . . . . .", //
    ". . . . b . . . w . .", //
    ". . . . . . . . . . .", //
    ". . . . . . . . . b .", //
    ". . . . . . . . . . .", //
    ". . . . . w . . . . .", //
    ". . b . . . . . . . .", //
    ". . . . . . . . . . .", //
});

// As above, but brown on c11 shuts the king's way to a11 until it moves.
const std::string KING_SHUT_OUT = with_piece(KING_NEAR_CORNER, 2, 'b');

const std::string KING_IN_CORNER = "k" + START.substr(1, 59) + "." + START.substr(61);
const std::string NO_BROWN_PIECE = board_text({
    ". . . . . . . . . . .", //
    ". . . . . . . . . . .", //
    ". . . . . . . . . . .", //
    ". . . . . . . . . . .", //
    ". . . . . w . . . . .", //
    ". . . . . k . . . . .", //
    ". . . . . . . . . . .", //
    ". . . . . . . . . . .", //
    ". . . . . . . . . . .", //
    ". . . . . . . . . . .", //
    ". . . . . . . . . . .", //
});

struct ProtocolCase {
    const char *name;
    // Given at once, then the end of the input.
    std::vector<std::string> lines;
    // The whole answer, line by line; info lines are checked on their own.
    std::vector<std::string> answers;
    bool goes_on;
};

// Stands for any move in an expected answer.
const std::string MOVE = "bestmove <move>";

bool is_square_name(const std::string &name) {
    if (name.size() < 2 || name[0] < 'a' || name[0] > 'k' || name[1] == '0') {
        return false;
    }
    const std::string row = name.substr(1);
    return row.find_first_not_of("0123456789") == std::string::npos && row.size() <= 2 &&
           std::stoi(row) <= 11;
}

bool is_move_name(const std::string &text) {
    const size_t dash = text.find('-');
    return dash != std::string::npos && is_square_name(text.substr(0, dash)) &&
           is_square_name(text.substr(dash + 1));
}

bool is_number(const std::string &text, bool may_be_negative) {
    const size_t first = may_be_negative && !text.empty() && text[0] == '-' ? 1 : 0;
    return text.size() > first && text.find_first_not_of("0123456789", first) == std::string::npos;
}

// info depth D score S nodes N time MS pv, then at least one move.
bool is_info_line(const std::string &line) {
    std::istringstream words(line);
    std::vector<std::string> word;
    for (std::string next; words >> next;) {
        word.push_back(next);
    }
    if (word.size() < 11 || word[0] != "info" || word[1] != "depth" || word[3] != "score" ||
        word[5] != "nodes" || word[7] != "time" || word[9] != "pv") {
        return false;
    }
    if (!is_number(word[2], false) || !is_number(word[4], true) || !is_number(word[6], false) ||
        !is_number(word[8], false)) {
        return false;
    }
    for (size_t i = 10; i < word.size(); ++i) {
        if (!is_move_name(word[i])) {
            return false;
        }
    }
    return true;
}

bool answer_matches(const std::string &answer, const std::string &expected) {
    if (expected == MOVE) {
        return answer.rfind("bestmove ", 0) == 0 && is_move_name(answer.substr(9));
    }
    return answer == expected;
}

const ProtocolCase CASES[] = {
    {"PositionIsSilent", {"position " + START + " w"}, {}, true},
    {"GoDepthFromTheStart", {"position " + START + " w", "go depth 2"}, {MOVE}, true},
    {"GoMovetime", {"go movetime 50"}, {MOVE}, true},
    {"WinInOne", {"position " + KING_NEAR_CORNER + " w", "go depth 3"}, {"bestmove f11-a11"}, true},
    {"DecidedGameHasNoMove",
     {"position " + KING_IN_CORNER + " b", "go depth 2"},
     {"bestmove none"},
     true},
    {"SideWithoutMoves",
     {"position " + NO_BROWN_PIECE + " b", "go depth 2"},
     {"bestmove none"},
     true},
    {"ShortBoard",
     {"position " + START.substr(1) + " w"},
     {"error board must be 121 characters, not 120"},
     true},
    {"LongBoard",
     {"position " + START + ". w"},
     {"error board must be 121 characters, not 122"},
     true},
    {"UnknownLetter",
     {"position " + with_piece(START, 0, 'x') + " w"},
     {"error unknown piece 'x' on a11"},
     true},
    {"TwoKings",
     {"position " + with_piece(START, 0, 'k') + " w"},
     {"error board must hold one king, not 2"},
     true},
    {"NoKing",
     {"position " + with_piece(START, 60, '.') + " w"},
     {"error board must hold one king, not 0"},
     true},
    {"BadSide", {"position " + START + " x"}, {"error side to move must be w or b"}, true},
    {"MissingSide", {"position " + START}, {"error side to move must be w or b"}, true},
    {"TrailingWord",
     {"position " + START + " w now"},
     {"error position takes a board and a side"},
     true},
    {"UnknownCommand", {"think"}, {"error unknown command think"}, true},
    {"EmptyLine", {""}, {"error empty line"}, true},
    {"LongUnknownCommand",
     {std::string(100000, 'x')},
     {"error unknown command " + std::string(40, 'x') + "..."},
     true},
    {"GoWithoutLimit", {"go"}, {"error go takes depth N, movetime MS or infinite"}, true},
    {"GoUnknownLimit", {"go nodes 5"}, {"error go takes depth N, movetime MS or infinite"}, true},
    {"GoInfiniteWithAnAmount",
     {"go infinite 5"},
     {"error go takes depth N, movetime MS or infinite"},
     true},
    {"GoDepthZero", {"go depth 0"}, {"error depth must be 1 to 95"}, true},
    {"GoDepthNotANumber",
     {"go depth six"},
     {"error go takes depth N, movetime MS or infinite"},
     true},
    {"GoNegativeMovetime", {"go movetime -5"}, {"error movetime must be 1 to 86400000"}, true},
    // A refused position leaves the last good one in place.
    {"ErrorKeepsPosition",
     {"position " + KING_NEAR_CORNER + " w", "position " + with_piece(START, 0, 'k') + " w",
      "go depth 2"},
     {"error board must hold one king, not 2", "bestmove f11-a11"},
     true},
    // Moves after the position: its history, played and checked move by move.
    {"MovesFromTheStart", {"position startpos moves e7-e10 d1-c1", "go depth 1"}, {MOVE}, true},
    {"MovesOpenTheKingsWay",
     {"position " + KING_SHUT_OUT + " b moves c11-c10", "go depth 1"},
     {"bestmove f11-a11"},
     true},
    {"MovesEndTheGame",
     {"position " + KING_SHUT_OUT + " b moves c11-c10 f11-a11", "go depth 1"},
     {"bestmove none"},
     true},
    {"MoveAfterTheEnd",
     {"position " + KING_SHUT_OUT + " b moves c11-c10 f11-a11 g11-g10"},
     {"error move 3, g11-g10, comes after the end of the game"},
     true},
    // The record's captures and win mark are taken when they are the rules'.
    {"MovesAsTheRecordWritesThem",
     {"position startpos moves e7-b7 d1-c1 e5-b5xb6",
      "position " + KING_SHUT_OUT + " b moves c11-c10 f11-a11++"},
     {},
     true},
    {"CaptureThatIsNotMade",
     {"position startpos moves e7-b7 d1-c1 e5-b5xb7"},
     {"error move 3, e5-b5xb7, does not take what it says"},
     true},
    {"WinThatIsNotMade",
     {"position startpos moves e7-e10++"},
     {"error move 1, e7-e10++, does not win"},
     true},
    // e7 is empty again once e7-e10 is played; the whole line is refused, the old position kept.
    {"IllegalMoveInTheMiddle",
     {"position " + KING_SHUT_OUT + " b moves c11-c10",
      "position startpos moves e7-e10 d1-c1 e10-e5 c1-c2", "go depth 1"},
     {"error move 3, e10-e5, is not legal here", "bestmove f11-a11"},
     true},
    {"MoveOfTheWrongSide",
     {"position startpos moves d1-c1"},
     {"error move 1, d1-c1, is not legal here"},
     true},
    {"MalformedMove",
     {"position startpos moves e7-e10 d1c1"},
     {"error move 2, d1c1, is not a move like e7-e10"},
     true},
    {"RowOffTheBoard",
     {"position startpos moves e7-e12"},
     {"error move 1, e7-e12, is not a move like e7-e10"},
     true},
    {"LongMove",
     {"position startpos moves " + std::string(100, 'e')},
     {"error move 1, " + std::string(40, 'e') + "..., is not a move like e7-e10"},
     true},
    {"StartposWithASide",
     {"position startpos w"},
     {"error position startpos takes nothing but moves"},
     true},
    // No move of the rules puts any other piece than the king there.
    {"BrownOnACorner",
     {"position " + with_piece(START, 120, 'b') + " w"},
     {"error brown piece on k1, where only the king may stand"},
     true},
    {"WhiteOnTheThrone",
     {"position " + with_piece(with_piece(START, 60, 'w'), 61, 'k') + " b"},
     {"error white piece on f6, where only the king may stand"},
     true},
    {"Quit", {"quit"}, {}, false},
    // Searches that would run for hours or for ever end at once when asked, with a move.
    {"StopEndsGoInfinite", {"go infinite", "stop"}, {MOVE}, true},
    {"QuitEndsASearch", {"go depth 95", "quit"}, {MOVE}, false},
    {"EndOfInputEndsASearch", {"go movetime 86400000"}, {MOVE}, true},
    {"StopWithoutASearch", {"stop"}, {}, true},
    // A line during a search ends it first, so the answers keep the order of the questions.
    {"ALineDuringASearchEndsIt",
     {"go depth 95", "position " + KING_NEAR_CORNER + " w", "go depth 3"},
     {MOVE, "bestmove f11-a11"},
     true},
};

// A search that ignores being ended never answers: the test gives up on it after this long.
constexpr auto ANSWER_WAIT = std::chrono::seconds(2);

class Protocol : public testing::TestWithParam<ProtocolCase> {};

TEST_P(Protocol, AnswersLineByLine) {
    const ProtocolCase &test = GetParam();
    const auto session = std::make_unique<Session>();
    init_session(*session);
    std::ostringstream out;
    bool goes_on = true;
    std::promise<void> answered;
    std::thread engine([&]() {
        for (size_t i = 0; i < test.lines.size() && goes_on; ++i) {
            goes_on = run_command(*session, test.lines[i], out);
        }
        end_session(*session);
        answered.set_value();
    });
    if (answered.get_future().wait_for(ANSWER_WAIT) != std::future_status::ready) {
        // The search still runs on the session: nothing can end it, so neither can the test.
        std::cerr << "no answer within " << ANSWER_WAIT.count() << " s\n";
        std::_Exit(EXIT_FAILURE);
    }
    engine.join();
    EXPECT_EQ(goes_on, test.goes_on);
    std::istringstream written(out.str());
    std::vector<std::string> answers;
    for (std::string line; std::getline(written, line);) {
        if (line.rfind("info ", 0) == 0) {
            EXPECT_TRUE(is_info_line(line)) << line;
        } else {
            answers.push_back(line);
        }
    }
    ASSERT_EQ(answers.size(), test.answers.size()) << out.str();
    for (size_t i = 0; i < answers.size(); ++i) {
        EXPECT_TRUE(answer_matches(answers[i], test.answers[i]))
            << answers[i] << " is not " << test.answers[i];
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, Protocol, testing::ValuesIn(CASES),
                         [](const testing::TestParamInfo<ProtocolCase> &info) {
                             return std::string(info.param.name);
                         });

// The keys of the position on the game's board after each move played through the rules, the
// start's first.
std::vector<uint64_t> game_keys(const std::vector<std::pair<int, int>> &moves) {
    init_position_tables();
    reset_game_state();
    load_picture(START_POSITION);
    std::vector<uint64_t> keys;
    for (size_t i = 0;; ++i) {
        Position position;
        EXPECT_TRUE(set_position(position, board, brown_to_move));
        keys.push_back(position.key);
        if (i == moves.size()) {
            return keys;
        }
        commit(moves[i].first, moves[i].second);
    }
}

// The search counts repetitions in the moves given as the game counts them in its own: the
// positions since the last capture, oldest first, the current one not among them.
TEST(PositionMoves, HistoryIsTheGamesSinceTheLastCapture) {
    const struct {
        const char *line;
        std::vector<std::pair<int, int>> moves;
        std::vector<size_t> earlier; // after so many moves
    } cases[] = {
        {"position startpos", {}, {}},
        {"position startpos moves e7-e10 d1-c1", {{48, 15}, {113, 112}}, {0, 1}},
        // e5-b5 takes b6.
        {"position startpos moves e7-b7 d1-c1 e5-b5 c1-d1 b7-c7",
         {{48, 45}, {113, 112}, {70, 67}, {112, 113}, {45, 46}},
         {3, 4}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.line);
        const std::vector<uint64_t> keys = game_keys(c.moves);
        const auto session = std::make_unique<Session>();
        init_session(*session);
        // An earlier history is forgotten.
        std::ostringstream out;
        run_command(*session, "position startpos moves e7-e10 d1-c1 e10-e7", out);
        run_command(*session, c.line, out);
        EXPECT_EQ(out.str(), "");
        std::vector<uint64_t> expected;
        for (size_t plies : c.earlier) {
            expected.push_back(keys[plies]);
        }
        EXPECT_EQ(session->earlier, expected);
        EXPECT_EQ(session->position.key, keys.back());
    }
    // The last game took a piece, as its comment says.
    EXPECT_EQ(count_pieces(PIECE_BROWN), 23);
}

// Brown, far behind, would rather go back to a position seen twice than play on.
const std::string BROWN_FAR_BEHIND = board_text({
    ". . . . . . . . . . .", //
    ". . . . . . . . . . .", //
    ". . w . . . . . w . .", //
    ". . . . . . . . . . .", //
    ". . . . . w . . . . .", //
    ". . . . w k w . . . .", //
    ". . . . . w . . . . .", //
    ". . . . . . . . . . .", //
    ". . w . . . . . w . .", //
    ". b . . . . . . . . .", //
    ". . . . . . . . . b .", //
});

// The last score and the move of a depth-2 search after `line`.
std::pair<int, std::string> search_after(const std::string &line) {
    const auto session = std::make_unique<Session>();
    init_session(*session);
    std::ostringstream out;
    run_command(*session, line, out);
    run_command(*session, "go depth 2", out);
    end_session(*session);
    std::istringstream written(out.str());
    int score = 0;
    std::string move;
    for (std::string word; written >> word;) {
        if (word == "score") {
            written >> score;
        } else if (word == "bestmove") {
            written >> move;
        }
    }
    return {score, move};
}

TEST(PositionMoves, TheSearchSeesRepetitionsInTheMoves) {
    const auto again = search_after("position " + BROWN_FAR_BEHIND +
                                    " w moves c9-c10 b2-b3 c10-c9 b3-b2 c9-c10 b2-b3 c10-c9");
    EXPECT_EQ(again.second, "b3-b2");
    // The same position without its history.
    const auto afresh = search_after(
        "position " + with_piece(with_piece(BROWN_FAR_BEHIND, 100, '.'), 89, 'b') + " b");
    EXPECT_LT(afresh.first, again.first);
}

// Names as players read the board: a11 top left, a1 bottom left, f6 the throne.
TEST(SquareNames, AsPlayersReadTheBoard) {
    EXPECT_EQ(square_name(0), "a11");
    EXPECT_EQ(square_name(110), "a1");
    EXPECT_EQ(square_name(THRONE), "f6");
    EXPECT_EQ(square_name(120), "k1");
    EXPECT_EQ(square_name(10), "k11");
}

} // namespace
