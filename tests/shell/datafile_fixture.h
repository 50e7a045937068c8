#pragma once

// Datafiles taken apart into the fields of their format, so that a test can damage any one of
// them, and written back as the game's asset file.

#include <cstdint>
#include <string>
#include <vector>

struct DatafileObject {
    std::vector<std::string> properties; // each whole: "prop", type, length, text
    int32_t type;
    int32_t stored;   // bytes in the file
    int32_t expanded; // below 0 when the stored bytes are compressed
    std::string data; // the stored bytes
};

struct Datafile {
    int32_t count;
    std::vector<DatafileObject> objects;
    std::string trailer; // bytes after the last object
};

std::string big_endian(int64_t value, int bytes);
int32_t field_at(const std::string &bytes, size_t at, int size);

std::string read_file(const char *path);
void write_file(const char *path, const std::string &bytes);

// The file as the loader reads it: after the packfile magic, expanded if the file is compressed.
std::string datafile_body(const char *path);
Datafile parse_datafile(const std::string &body);
std::string body_of(const Datafile &datafile);

// Writes `body` as "stenvarda.dat" in the working directory, the whole file compressed or not.
// The compressed file holds literal bytes only; the library reads it as any other.
void write_asset_file(const Datafile &datafile, bool compress_whole);

// An uncompressed 8-bit bitmap object of one colour.
DatafileObject bitmap_object(int width, int height);

// Runs in a fresh temporary working directory, removed afterwards, where the game looks for its
// asset file. The library is set up without a display.
class AssetDirectory {
  public:
    AssetDirectory();
    ~AssetDirectory();
    AssetDirectory(const AssetDirectory &) = delete;
    AssetDirectory &operator=(const AssetDirectory &) = delete;

  private:
    std::string path_;
};
