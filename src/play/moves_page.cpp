/*
 * Splits the record's text into lines and shows them on a page that only scrolls, opened at the
 * last move.
 */
#include "moves_page.h"

#include <sstream>
#include <string>
#include <vector>

#include <allegro.h>

#include "line_page.h"
#include "record/history.h"
#include "record/record_file.h"

// The line that begins with the last move's number, below the tags.
static int last_move_line(const std::vector<PageLine> &lines) {
    if (history_length == 0) {
        return -1;
    }
    // Two moves share a number: with 5 or 6 played this gives "3. ". The dot and space keep 3 from
    // matching a line that begins "31. ".
    const std::string number = std::to_string((history_length - 1) / 2 + 1) + ". ";
    bool below_tags = false;
    for (size_t line = 0; line < lines.size(); ++line) {
        // The first empty line ends the tags, so a tag's text cannot be taken for a move.
        below_tags = below_tags || lines[line].text.empty();
        if (below_tags && lines[line].text.compare(0, number.size(), number) == 0) {
            return static_cast<int>(line);
        }
    }
    return -1;
}

void show_moves_page() {
    std::vector<PageLine> lines;
    std::istringstream text(record_text());
    for (std::string line; std::getline(text, line);) {
        lines.push_back(PageLine{line, false});
    }
    show_line_page("Moves", lines, last_move_line(lines), false, KEY_R,
                   "arrows or wheel: scroll   R or ESC: back to the board");
}
