#pragma once

// Reads "stenvarda.dat" once, whole, into a private copy in memory sealed against any change,
// so that what is checked is what the library loads. Returns the copy's descriptor, or -1 with
// asset_problem saying why.
int read_asset_file();
