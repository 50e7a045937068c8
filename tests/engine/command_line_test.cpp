#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <sys/wait.h>
#include <vector>

#include <gtest/gtest.h>

#include "record/history.h"
#include "rules/fixture.h"
#include "rules/game_state.h"

namespace {

struct Outcome {
    int status;
    std::string out;
    std::string err;
};

std::string read_file(const char *path) {
    std::ifstream file(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

// The built program with `args`, its input empty, so that a program that ignored its arguments
// and read the protocol would end at once with nothing said.
Outcome run_engine(const std::string &args) {
    TempWorkDir work_dir;
    const std::string command =
        std::string("'") + ENGINE_PROGRAM + "' " + args + " </dev/null >out 2>err";
    const int status = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(status)) << command;
    return {WEXITSTATUS(status), read_file("out"), read_file("err")};
}

TEST(EngineCommandLine, HelpAndVersionAnswerOnStdoutAndExitZero) {
    const Outcome version = run_engine("--version");
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, std::string("stenvarda-engine ") + PROJECT_VERSION + "\n");
    EXPECT_EQ(version.err, "");

    const Outcome help = run_engine("--help");
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.err, "");
    EXPECT_EQ(help.out.rfind("Usage: stenvarda-engine", 0), 0u) << help.out;
    for (const char *told :
         {"--version", "position <board> <side>", "position startpos [moves <move> ...]",
          "go depth N", "go movetime MS", "bestmove", "quit", "error", "stenvarda(6)"}) {
        EXPECT_NE(help.out.find(told), std::string::npos) << told;
    }
}

// As the launcher does: one line on stderr naming the program and pointing to --help, status 2,
// and no protocol answered.
TEST(EngineCommandLine, AnyOtherArgumentIsRefusedWithStatus2) {
    const struct {
        const char *args;
        const char *named;
    } cases[] = {
        {"-h", "'-h'"},
        {"--depth 3", "'--depth'"},
        {"position", "'position'"},
        {"''", "''"},
        {"--help --version", "--help takes no other arguments"},
        {"--version extra", "--version takes no other arguments"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.args);
        const Outcome run = run_engine(c.args);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err.rfind("stenvarda-engine: ", 0), 0u) << run.err;
        EXPECT_NE(run.err.find(c.named), std::string::npos) << run.err;
        EXPECT_NE(run.err.find("(try --help)\n"), std::string::npos) << run.err;
        EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << "one line: " << run.err;
    }
}

// Random games as the game plays and records them, each move as its record writes it, captures
// and the win mark too: the engine takes them all, and then answers for the position they reach.
TEST(EngineCommandLine, TakesTheMovesOfAGameRecord) {
    bool captured = false;
    bool won = false;
    for (unsigned seed = 1; seed <= 4; ++seed) {
        std::mt19937 random(seed);
        new_history();
        setup_board();
        std::string input = "position startpos moves";
        int from = 0;
        int to = 0;
        bool moves_left = true;
        while (game_result == RESULT_NONE && history_length < 400 &&
               (moves_left = random_move(random, from, to))) {
            commit(from, to);
            ASSERT_TRUE(note_move());
            const Move &made = history_moves[history_length - 1];
            char text[MOVE_TEXT_SIZE];
            format_move(made, text);
            input += std::string(" ") + text;
            captured = captured || made.captured_count > 0;
        }
        won = won || game_result != RESULT_NONE;
        SCOPED_TRACE(input);
        TempWorkDir work_dir;
        std::ofstream("in") << input << "\ngo depth 1\n";
        const std::string command = std::string("'") + ENGINE_PROGRAM + "' <in >out";
        ASSERT_EQ(std::system(command.c_str()), 0);
        const std::string out = read_file("out");
        const size_t last = out.rfind("bestmove ");
        ASSERT_NE(last, std::string::npos) << out;
        EXPECT_EQ(out.find("error"), std::string::npos) << out;
        EXPECT_EQ(out.substr(last) == "bestmove none\n", game_result != RESULT_NONE || !moves_left)
            << out;
    }
    // Else the games would not have shown the whole notation.
    EXPECT_TRUE(captured);
    EXPECT_TRUE(won);
}

} // namespace
