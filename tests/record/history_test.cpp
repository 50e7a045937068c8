#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "record/history.h"
#include "record/notation.h"
#include "record_fixture.h"
#include "rules/game_state.h"

namespace {

const int GAMES = 60;
const int MAX_PLIES = 160;

// Plays a random game, keeping the position after every ply; positions[0] is the start.
std::vector<Position> random_game(std::mt19937 &random) {
    new_history();
    std::vector<Position> positions = {current_position()};
    while (history_length < MAX_PLIES && play_random_move(random)) {
        positions.push_back(current_position());
    }
    return positions;
}

TEST(History, TakingBackEveryMoveAndPuttingItBackRetracesTheGame) {
    std::mt19937 random(18);
    int won = 0;
    for (int game = 0; game < GAMES; ++game) {
        SCOPED_TRACE(testing::Message() << "game " << game);
        const std::vector<Position> positions = random_game(random);
        const int plies = static_cast<int>(positions.size()) - 1;
        won += game_result != RESULT_NONE;
        for (int ply = plies - 1; ply >= 0; --ply) {
            set_text_line(event_line, "");
            ASSERT_TRUE(take_back());
            ASSERT_EQ(current_position(), positions[ply]) << "taken back to ply " << ply;
            EXPECT_STREQ(event_line, "move taken back");
        }
        EXPECT_FALSE(take_back());
        for (int ply = 1; ply <= plies; ++ply) {
            set_text_line(event_line, "");
            ASSERT_TRUE(put_back());
            ASSERT_EQ(current_position(), positions[ply]) << "put back to ply " << ply;
            EXPECT_STREQ(event_line, "move put back");
        }
        EXPECT_FALSE(put_back());
    }
    // Won games must be among them: a won game can be taken back too.
    EXPECT_GT(won, 0);
}

TEST(History, ANewMoveDropsWhatCouldHaveBeenPutBack) {
    std::mt19937 random(7);
    random_game(random);
    ASSERT_GT(history_length, 3);
    take_back();
    take_back();
    take_back();
    ASSERT_TRUE(put_back());
    ASSERT_TRUE(play_random_move(random));
    EXPECT_EQ(history_end, history_length);
    EXPECT_FALSE(put_back());
}

struct OwnCase {
    int plies;
    bool player_is_brown;
    int plies_after; // -1: nothing to take back
};

// White makes plies 1, 3, 5 ..., brown 2, 4, 6 ...
const OwnCase OWN_CASES[] = {
    {4, false, 2}, // the computer has replied: both moves go
    {3, false, 2}, // the computer is still thinking: only the player's move goes
    {4, true, 3},  {5, true, 3}, {1, true, -1}, {0, false, -1},
};

TEST(History, TakeBackOwnGoesBackToBeforeThePlayersLastMove) {
    for (const OwnCase &c : OWN_CASES) {
        SCOPED_TRACE(testing::Message()
                     << c.plies << " plies, player is brown " << c.player_is_brown);
        std::mt19937 random(3);
        new_history();
        std::vector<Position> positions = {current_position()};
        for (int ply = 0; ply < c.plies; ++ply) {
            ASSERT_TRUE(play_random_move(random));
            positions.push_back(current_position());
        }
        const Position before = current_position();
        ASSERT_EQ(take_back_own(c.player_is_brown), c.plies_after >= 0);
        if (c.plies_after < 0) {
            EXPECT_EQ(current_position(), before);
            continue;
        }
        EXPECT_EQ(history_length, c.plies_after);
        EXPECT_EQ(current_position(), positions[c.plies_after]);
        EXPECT_EQ(brown_to_move, c.player_is_brown ? 1 : 0);
        EXPECT_EQ(history_end, c.plies);
    }
}

// The engine's "position startpos moves ..." replays texts; a bad one stops the replay where the
// good moves leave the game.
TEST(History, ReplayingTextsStopsAtTheFirstBadMove) {
    std::mt19937 random(11);
    const std::vector<Position> positions = random_game(random);
    ASSERT_GT(history_length, 6);
    std::vector<std::string> texts;
    for (int ply = 0; ply < history_length; ++ply) {
        char text[MOVE_TEXT_SIZE];
        format_move(history_moves[ply], text);
        texts.push_back(text);
    }
    const int whole = history_length;
    std::vector<const char *> pointers;
    for (const std::string &text : texts) {
        pointers.push_back(text.c_str());
    }
    EXPECT_EQ(replay_moves(pointers.data(), whole), whole);
    EXPECT_EQ(current_position(), positions[whole]);

    // Ply 3's move once more, at white's turn: its square is empty by now.
    pointers[4] = texts[3].c_str();
    EXPECT_EQ(replay_moves(pointers.data(), whole), 4);
    EXPECT_EQ(current_position(), positions[4]);
    EXPECT_EQ(history_length, 4);
    EXPECT_FALSE(put_back());
}

} // namespace
