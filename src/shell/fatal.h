#pragma once

// Leaves the graphics mode, shows and logs the message, and ends the program with status 1.
[[noreturn]] void die_in_text_mode(const char *message);
