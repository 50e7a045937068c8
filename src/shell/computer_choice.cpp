#include "computer_choice.h"

#include <string>

#include "settings.h"

static const char *const SIDE_SETTING = "player_side";
static const char *const LEVEL_SETTING = "computer_strength";
// The name earlier versions gave the player's side.
static const char *const OLD_SIDE_SETTING = "computer_side";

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

// Gives an old file's side its present name, so that the next save writes that name alone. The
// present name wins when a file holds both.
static void rename_old_side() {
    const std::string old_side = setting(OLD_SIDE_SETTING);
    if (old_side.empty()) {
        return;
    }
    // Lines are found whole: a newline starts each.
    const std::string old_line = "\n" + std::string(OLD_SIDE_SETTING) + "=" + old_side + "\n";
    std::string text = "\n" + settings_text();
    text.erase(text.find(old_line), old_line.size() - 1);
    if (setting(SIDE_SETTING).empty()) {
        text += std::string(SIDE_SETTING) + "=" + old_side + "\n";
    }
    parse_settings(text);
}

ComputerChoice load_computer_choice() {
    rename_old_side();
    const int brown = find_name(SIDE_NAMES, setting(SIDE_SETTING));
    const int strength = find_name(LEVEL_NAMES, setting(LEVEL_SETTING));
    if (brown < 0 || strength < 0) {
        return COMPUTER_CHOICE_DEFAULT;
    }
    return ComputerChoice{brown, strength};
}

void save_computer_choice(const ComputerChoice &choice) {
    set_setting(SIDE_SETTING, SIDE_NAMES[choice.player_brown]);
    set_setting(LEVEL_SETTING, LEVEL_NAMES[choice.level]);
    save_settings(settings_path());
}
