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

std::string with_piece(std::string text, int square, char piece) {
    text[square] = piece;
    return text;
}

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

// Names as players read the board: a11 top left, a1 bottom left, f6 the throne.
TEST(SquareNames, AsPlayersReadTheBoard) {
    EXPECT_EQ(square_name(0), "a11");
    EXPECT_EQ(square_name(110), "a1");
    EXPECT_EQ(square_name(THRONE), "f6");
    EXPECT_EQ(square_name(120), "k1");
    EXPECT_EQ(square_name(10), "k11");
}

} // namespace
