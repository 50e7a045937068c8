#pragma once

#include <string>
#include <vector>

// A page of text lines on the information pages' sheet, over the backdrop, one line marked. More
// lines than fit scroll with the arrow keys, Page Up and Page Down, and the wheel.

struct PageLine {
    std::string text;
    bool quiet; // greyed: something that cannot be used
};

constexpr int LINE_PAGE_LEFT = -1;

// Shows the lines until ESC or the scancode `back` (0 for none): then LINE_PAGE_LEFT. With
// `choosing`, the arrows move the marked line and Enter or a click on a line that is not quiet
// returns it; without, the arrows scroll and the marked line stays. ESC is let go of before the
// page returns.
int show_line_page(const char *title, const std::vector<PageLine> &lines, int marked, bool choosing,
                   int back, const char *footer);
