#pragma once

#include <allegro.h>

extern DATAFILE *assets;

// The first thing wrong with `assets`, filled in by check_assets.
constexpr int ASSET_PROBLEM_SIZE = 160;
extern char asset_problem[ASSET_PROBLEM_SIZE];

// Loads "stenvarda.dat" and checks it against the asset table; ends the program if it is unusable.
void load_assets();

// 1 when "stenvarda.dat" opens and holds every object its header announces, in full.
int asset_file_complete();

// 1 when `assets` has every object of the asset table with its kind and size, else 0 with
// asset_problem naming the first object that is missing or wrong.
int check_assets();

BITMAP *asset_bitmap(int index);
RGB *asset_palette();
