#pragma once

// Decides, before the library's loader sees "stenvarda.dat", whether the loader will read it
// safely and find every object of the asset table in it.

constexpr int ASSET_PROBLEM_SIZE = 160;

// What is wrong with the file, set by check_asset_file when it refuses one.
extern char asset_problem[ASSET_PROBLEM_SIZE];

// The report for a file that cannot be opened or loaded at all; %s is the file's name.
constexpr const char *ASSET_FILE_NOT_LOADED = "Couldn't load the asset file %s";

// 1 when load_datafile may load "stenvarda.dat"; else 0, with asset_problem naming the file and,
// where it can, the object and what is wrong with it.
int check_asset_file();
