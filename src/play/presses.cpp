#include "presses.h"

#include "play_state.h"

static_assert(std::atomic<int>::is_always_lock_free && std::atomic<unsigned>::is_always_lock_free,
              "the mouse callback may not take a lock");

std::atomic<unsigned> button_presses{0};

// One writer each: the callback counts what it records, the main thread what it takes. A slot is
// written before the count that publishes it, and reused only once its press has been taken.
static std::atomic<int> queued_x[PRESS_QUEUE_SIZE];
static std::atomic<int> queued_y[PRESS_QUEUE_SIZE];
static std::atomic<unsigned> presses_recorded{0};
static std::atomic<unsigned> presses_taken{0};

void record_press(int x, int y) {
    const unsigned recorded = presses_recorded.load(std::memory_order_relaxed);
    if (recorded - presses_taken.load(std::memory_order_acquire) >= PRESS_QUEUE_SIZE) {
        return;
    }
    queued_x[recorded % PRESS_QUEUE_SIZE].store(x, std::memory_order_relaxed);
    queued_y[recorded % PRESS_QUEUE_SIZE].store(y, std::memory_order_relaxed);
    presses_recorded.store(recorded + 1, std::memory_order_release);
}

int take_press() {
    const unsigned taken = presses_taken.load(std::memory_order_relaxed);
    if (taken == presses_recorded.load(std::memory_order_acquire)) {
        return 0;
    }
    click_x = queued_x[taken % PRESS_QUEUE_SIZE].load(std::memory_order_relaxed);
    click_y = queued_y[taken % PRESS_QUEUE_SIZE].load(std::memory_order_relaxed);
    presses_taken.store(taken + 1, std::memory_order_release);
    return 1;
}

void forget_presses() {
    presses_taken.store(presses_recorded.load(std::memory_order_acquire),
                        std::memory_order_release);
}
