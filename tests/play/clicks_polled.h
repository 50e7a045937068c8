#pragma once

#include <utility>
#include <vector>

#include "play/input.h"
#include "play/play_state.h"
#include "play/presses.h"

using Point = std::pair<int, int>;

// The clicks that successive polls hand to the selection rules, until a poll finds none.
inline std::vector<Point> clicks_polled() {
    std::vector<Point> clicks;
    for (int poll = 0; poll <= PRESS_QUEUE_SIZE + 1; ++poll) {
        click_pending = 0;
        poll_input();
        if (click_pending == 0) {
            break;
        }
        clicks.emplace_back(click_x, click_y);
    }
    return clicks;
}
