/*
 * Keeps the side and strength in the settings as words, and turns each back into its position in
 * its array, so reordering an array changes what saved settings mean.
 */
#include "computer_choice.h"

#include <string>

#include "settings.h"

static const char *const SIDE_SETTING = "player_side";
static const char *const LEVEL_SETTING = "computer_strength";

// The player's side, by player_brown.
static const char *const SIDE_NAMES[] = {"white", "brown"};
const char *const LEVEL_NAMES[] = {"easy", "normal", "hard"};

// The position of `word` in `names`, or -1.
template <int N> static int find_name(const char *const (&names)[N], const std::string &word) {
    for (int i = 0; i < N; ++i) {
        if (word == names[i]) {
            return i;
        }
    }
    return -1;
}

ComputerChoice load_computer_choice() {
    const int brown = find_name(SIDE_NAMES, setting(SIDE_SETTING));
    const int strength = find_name(LEVEL_NAMES, setting(LEVEL_SETTING));
    // One missing or unknown word discards both, so "brown" with an unknown strength still gives
    // white at normal.
    if (brown < 0 || strength < 0) {
        return COMPUTER_CHOICE_DEFAULT;
    }
    return ComputerChoice{brown, strength};
}

// Both fields index the name arrays unchecked, so they must be in range.
void save_computer_choice(const ComputerChoice &choice) {
    set_setting(SIDE_SETTING, SIDE_NAMES[choice.player_brown]);
    set_setting(LEVEL_SETTING, LEVEL_NAMES[choice.level]);
    save_settings(settings_path());
}
