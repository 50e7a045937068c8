/*
 * Routes the closing signals to one handler that does nothing but set close_requested. Catching
 * and masking walk the same list, so a signal added there is covered by both.
 */
#include <csignal>

#include "display.h"

static_assert(std::atomic<int>::is_always_lock_free,
              "a signal handler may touch only lock-free atomics");

std::atomic<int> close_requested{0};

// A closed terminal or a logout asks as a kill does.
static const int CLOSE_SIGNALS[] = {SIGTERM, SIGINT, SIGHUP};

static void request_close(int) {
    close_requested.store(1);
}

void catch_close_signals() {
    struct sigaction action {};
    action.sa_handler = request_close;
    sigemptyset(&action.sa_mask);
    // Lets system calls that can be restarted resume after the handler instead of failing with
    // EINTR.
    action.sa_flags = SA_RESTART;
    for (const int signal_number : CLOSE_SIGNALS) {
        sigaction(signal_number, &action, nullptr);
    }
}

static void mask_close_signals(int how) {
    sigset_t set;
    sigemptyset(&set);
    for (const int signal_number : CLOSE_SIGNALS) {
        sigaddset(&set, signal_number);
    }
    // Changes the calling thread's mask only, so hold and release belong on the same thread.
    pthread_sigmask(how, &set, nullptr);
}

void hold_close_signals() {
    mask_close_signals(SIG_BLOCK);
}

void release_close_signals() {
    // Handlers first: a signal that waited is delivered as soon as it is unblocked.
    catch_close_signals();
    mask_close_signals(SIG_UNBLOCK);
}
