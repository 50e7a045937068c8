#pragma once

#include <allegro.h>

extern DATAFILE *assets;

// Loads "stenvarda.dat" and checks it against the asset table; ends the program if it is unusable.
void load_assets();

BITMAP *asset_bitmap(int index);
RGB *asset_palette();
