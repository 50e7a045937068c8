#include "assets.h"

#include <cstdio>

#include "asset_check.h"
#include "asset_table.h"
#include "fatal.h"

DATAFILE *assets = nullptr;

// The library's loader crashes on many kinds of damage, so it only gets files checked first.
void load_assets() {
    if (!check_asset_file()) {
        die_in_text_mode(asset_problem);
    }
    assets = load_checked_asset_file();
    if (assets == nullptr) {
        char message[ASSET_PROBLEM_SIZE];
        std::snprintf(message, sizeof message, ASSET_FILE_NOT_LOADED, ASSET_FILE_NAME);
        die_in_text_mode(message);
    }
}

BITMAP *asset_bitmap(int index) {
    return static_cast<BITMAP *>(assets[index].dat);
}

RGB *asset_palette() {
    return static_cast<RGB *>(assets[ASSET_PALETTE].dat);
}
