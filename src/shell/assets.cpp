#include "assets.h"

#include "asset_table.h"

DATAFILE *assets = nullptr;

void load_assets() {}

BITMAP *asset_bitmap(int index) { return static_cast<BITMAP *>(assets[index].dat); }

RGB *asset_palette() { return static_cast<RGB *>(assets[ASSET_PALETTE].dat); }
