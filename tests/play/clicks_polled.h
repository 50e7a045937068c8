#pragma once

#include <utility>
#include <vector>

#include "play/input.h"
#include "play/play_state.h"
#include "play/presses.h"

using Point = std::pair<int, int>;

// The clicks that successive passes hand to the selection rules, until a pass finds none.
inline std::vector<Point> clicks_polled() {
    std::vector<Point> clicks;
    for (int pass = 0; pass <= PRESS_QUEUE_SIZE + 1; ++pass) {
        take_click();
        if (click_pending == 0) {
            break;
        }
        clicks.emplace_back(click_x, click_y);
    }
    return clicks;
}
