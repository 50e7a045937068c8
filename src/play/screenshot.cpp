#include <allegro.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

#include "input.h"
#include "rules/game_state.h"
#include "rules/log.h"
#include "screen_layout.h"
#include "shell/held_file.h"

// Written beside the last screenshot and put in its place only once complete, so that a full
// disk costs the new picture, never the old one.
static const char *const SCREENSHOT_PART_NAME = "screenshot.part.bmp";

// Made afresh, so that a link planted under the part file's name is never written through.
static int create_part_file() {
    std::remove(SCREENSHOT_PART_NAME);
    return open(SCREENSHOT_PART_NAME, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
}

void save_screenshot() {
    PALETTE palette;
    get_palette(palette);
    BITMAP *view = create_sub_bitmap(screen, 0, 0, SCREEN_WIDTH, SCREEN_HEIGHT);
    const int part = create_part_file();
    bool saved = false;
    if (view != nullptr && part >= 0) {
        char name[HELD_FILE_NAME_SIZE];
        held_file_name(part, name);
        saved = save_bmp(name, view, palette) == 0 &&
                std::rename(SCREENSHOT_PART_NAME, SCREENSHOT_FILE_NAME) == 0;
    }
    if (part >= 0) {
        close(part);
    }
    if (view != nullptr) {
        destroy_bitmap(view);
    }
    if (saved) {
        set_text_line(notice_line, "dumped screenshot");
    } else {
        std::remove(SCREENSHOT_PART_NAME);
        set_text_line(notice_line, "screenshot failed");
        log_line("could not write screenshot.bmp");
    }
}
