#include <csignal>

#include "display.h"

static_assert(std::atomic<int>::is_always_lock_free,
              "a signal handler may touch only lock-free atomics");

std::atomic<int> close_requested{0};

static void request_close(int) {
    close_requested.store(1);
}

// The library puts handlers of its own on these signals that end the program at once, wherever it
// is, so this must come after the library has started.
void catch_close_signals() {
    struct sigaction action {};
    action.sa_handler = request_close;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}
