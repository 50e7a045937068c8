/*
 * Shows the saved records as lines of a page and opens the chosen one on the board. Each listing
 * becomes one line at the same index, so the number the page returns picks the record directly. A
 * record that cannot be read keeps its line, which gives the file name in place of the game's
 * details.
 */
#include "saved_games.h"

#include <string>
#include <vector>

#include "line_page.h"
#include "record/record_reader.h"
#include "rules/game_state.h"

// As many characters as the sheet holds on a line.
static constexpr size_t LINE_CHARACTERS_MAX = 60;

// Without a slash rfind returns npos, and npos + 1 wraps to 0, so the whole path comes back.
static std::string file_name(const std::string &path) {
    return path.substr(path.rfind('/') + 1);
}

// "2026.12.17 07:14:21  player - computer (normal)  1-0  42 moves"
static PageLine listing_line(const RecordListing &listing) {
    if (listing.why != nullptr) {
        return PageLine{file_name(listing.path) + "  cannot be read", true};
    }
    std::string text = std::string(listing.header.date) + " " + listing.header.time + "  " +
                       listing.header.white + " - " + listing.header.brown + "  " + listing.result +
                       "  " + std::to_string(listing.moves) +
                       (listing.moves == 1 ? " move" : " moves");
    if (text.size() > LINE_CHARACTERS_MAX) {
        text.resize(LINE_CHARACTERS_MAX);
    }
    return PageLine{text, false};
}

const char *open_saved_game(const char *path) {
    const char *why = open_record(path);
    if (why == nullptr) {
        set_text_line(event_line, "saved game opened");
    }
    return why;
}

bool choose_saved_game() {
    const std::vector<RecordListing> listed = list_records();
    std::vector<PageLine> lines;
    for (const RecordListing &listing : listed) {
        lines.push_back(listing_line(listing));
    }
    // This line has no listing behind it; it carries the same flag as an unreadable record.
    if (lines.empty()) {
        lines.push_back(PageLine{"no saved games", true});
    }
    const int chosen = show_line_page("Saved games", lines, 0, true, 0,
                                      "arrows or wheel: scroll   Enter or click: open   ESC: back");
    // The test for leaving comes first, as LINE_PAGE_LEFT is no index into listed. A record that
    // fails to open gives false too, the same as leaving.
    return chosen != LINE_PAGE_LEFT &&
           open_saved_game(listed[static_cast<size_t>(chosen)].path.c_str()) == nullptr;
}
