#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "art.h"
#include "palette.h"

// The art tools run at build time, where there may be no display.
bool start_art(PALETTE palette) {
    if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0) {
        std::fprintf(stderr, "cannot initialise Allegro: %s\n", allegro_error);
        return false;
    }
    build_palette(palette);
    return true;
}
