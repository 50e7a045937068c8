#pragma once

#include <allegro.h>

// Decides, before the library's loader sees "stenvarda.dat", whether the loader will read it
// safely and find every object of the asset table in it. The file is read once into a private
// copy; the check reads that copy and the loader gets that copy, so a file changed or swapped
// after the check is never loaded.

constexpr int ASSET_PROBLEM_SIZE = 160;

// What is wrong with the file, set by check_asset_file when it refuses one.
extern char asset_problem[ASSET_PROBLEM_SIZE];

// The report for a file that cannot be opened or loaded at all; %s is the file's name.
constexpr const char *ASSET_FILE_NOT_LOADED = "Couldn't load the asset file %s";

// Sets asset_problem; gives 0, a refusal.
[[gnu::format(printf, 1, 2)]] int refuse_asset_file(const char *format, ...);

// 1 when load_checked_asset_file may load the copy of "stenvarda.dat" just read; else 0, with
// asset_problem naming the file and, where it can, the object and what is wrong with it.
int check_asset_file();

// The copy that the last check_asset_file approved, loaded once and then let go; null when that
// check refused the file or the copy was loaded already.
DATAFILE *load_checked_asset_file();
