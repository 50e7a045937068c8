/*
 * Reports a fatal error, leaving graphics first because allegro_message needs text mode.
 */
#include "fatal.h"

#include <allegro.h>

#include <cstdlib>

#include "rules/log.h"

void die_in_text_mode(const char *message) {
    set_gfx_mode(GFX_TEXT, 0, 0, 0, 0);
    allegro_message("%s", message);
    log_line(message);
    std::exit(1);
}
