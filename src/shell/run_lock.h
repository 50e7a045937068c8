#pragma once

// One copy of the game per data directory: a second one would empty the first one's log and
// write over its screenshot.

constexpr const char *RUN_LOCK_FILE_NAME = "stenvarda.lock";

// Takes the lock on "stenvarda.lock" in the working directory and keeps it until the process
// ends. 0 when another copy holds it; 1 otherwise, also where no lock file can be made, since
// nothing else can be written there either.
int take_run_lock();
