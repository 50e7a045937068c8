#include <allegro.h>

#include <cstdio>

#include "display/display.h"
#include "input.h"
#include "rules/game_state.h"
#include "rules/log.h"

// Written beside the last screenshot and put in its place only once complete, so that a full
// disk costs the new picture, never the old one. The library picks the format by the extension.
static const char *const SCREENSHOT_PART_NAME = "screenshot.part.bmp";

void save_screenshot() {
    PALETTE palette;
    get_palette(palette);
    BITMAP *picture = shown_picture();
    const bool saved = picture != nullptr &&
                       save_bitmap(SCREENSHOT_PART_NAME, picture, palette) == 0 &&
                       std::rename(SCREENSHOT_PART_NAME, SCREENSHOT_FILE_NAME) == 0;
    if (saved) {
        set_text_line(notice_line, "dumped screenshot");
    } else {
        std::remove(SCREENSHOT_PART_NAME);
        set_text_line(notice_line, "screenshot failed");
        log_line("could not write screenshot.bmp");
    }
}
