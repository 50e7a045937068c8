/*
 * Counts presses on the input thread, while the main thread compares the counts with those it has
 * already seen, so neither waits for the other. Taking or forgetting presses moves only the main
 * thread's own numbers and never resets a counter.
 */
#include "key_presses.h"

#include <allegro.h>

#include <atomic>

#include "display.h"

static_assert(std::atomic<bool>::is_always_lock_free && std::atomic<unsigned>::is_always_lock_free,
              "the keyboard callback may not take a lock");

constexpr int KEY_RELEASED_BIT = 0x80;
constexpr int KEY_SCANCODE_BITS = 0x7f;

// Written by the callback only; the main thread remembers how many presses it has seen.
static std::atomic<bool> keys_down[KEY_MAX];
static std::atomic<unsigned> presses_counted[KEY_MAX];
static unsigned presses_seen[KEY_MAX];
// Alt is known only as the key goes down, so the switch is told apart there.
static std::atomic<unsigned> switch_presses_counted{0};
static unsigned switch_presses_seen = 0;

void note_key_event(int scancode) {
    const int code = scancode & KEY_SCANCODE_BITS;
    // The mask lets through codes up to 127, which may lie beyond the arrays.
    if (code >= KEY_MAX) {
        return;
    }
    if ((scancode & KEY_RELEASED_BIT) != 0) {
        keys_down[code].store(false, std::memory_order_relaxed);
    } else if (!keys_down[code].exchange(true, std::memory_order_relaxed)) {
        // Relaxed order is enough, as no other data is published through the counter.
        presses_counted[code].fetch_add(1, std::memory_order_relaxed);
        if (is_screen_switch_key(code, key_shifts)) {
            switch_presses_counted.fetch_add(1, std::memory_order_relaxed);
        }
    }
}

int take_key_press(int scancode) {
    const unsigned counted = presses_counted[scancode].load(std::memory_order_relaxed);
    // Several presses between two looks count as one: with 5 counted and 3 seen this returns 1,
    // then 0. Comparing for inequality also holds when the counter wraps.
    const int pressed = counted != presses_seen[scancode] ? 1 : 0;
    presses_seen[scancode] = counted;
    return pressed;
}

// Leaves the switch presses alone, so one still waiting is not lost.
void forget_key_presses() {
    for (int code = 0; code < KEY_MAX; ++code) {
        presses_seen[code] = presses_counted[code].load(std::memory_order_relaxed);
    }
}

bool take_screen_switch_press() {
    if (switch_presses_seen == switch_presses_counted.load(std::memory_order_relaxed)) {
        return false;
    }
    // One step at a time, not up to the count, so two quick taps give true twice.
    ++switch_presses_seen;
    return true;
}

void forget_key_down(int scancode) {
    // Left true, it would make the next press look like a repeat.
    keys_down[scancode].store(false, std::memory_order_relaxed);
}
