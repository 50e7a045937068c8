#pragma once

constexpr const char *SCREENSHOT_FILE_NAME = "screenshot.bmp";

// Samples keyboard and mouse once and turns what is held down into actions.
void poll_input();

// Writes the visible screen to SCREENSHOT_FILE_NAME and reports the outcome in notice_line.
void save_screenshot();
