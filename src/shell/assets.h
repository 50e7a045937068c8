#pragma once

#include <allegro.h>

extern DATAFILE *assets;

// Loads "stenvarda.dat" once check_asset_file has found it usable; ends the program if it is not.
void load_assets();

BITMAP *asset_bitmap(int index);
RGB *asset_palette();
