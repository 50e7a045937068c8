// How long the asset check takes before the game may load its file: on the built file, on the
// same objects stored uncompressed, and on 50 MB of junk, which it must refuse at once.

#include <allegro.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

#include "shell/asset_check.h"
#include "shell/asset_table.h"

namespace {

namespace fs = std::filesystem;

// Reads the file through Allegro's unpacking and returns the bytes after the four-byte signature,
// which pack_fopen consumes while recognising the format. A file that can't be opened gives an
// empty string.
std::string expanded_body(const char *path) {
    PACKFILE *file = pack_fopen(path, F_READ_PACKED);
    std::string body;
    char part[4096];
    for (long got; file != nullptr && (got = pack_fread(part, sizeof part, file)) > 0;) {
        body.append(part, got);
    }
    if (file != nullptr) {
        pack_fclose(file);
    }
    return body;
}

// Each benchmark checks "stenvarda.dat" in a scratch directory of its own.
class AssetFile {
  public:
    explicit AssetFile(const std::string &bytes) {
        install_allegro(SYSTEM_NONE, &errno, std::atexit);
        // mkdtemp replaces the XXXXXX in place, so afterwards pattern holds the name of the
        // directory it made.
        std::string pattern = (fs::temp_directory_path() / "stenvarda-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) {
            std::abort();
        }
        directory_ = pattern;
        // The temporary stream is closed at the end of this statement, so the bytes are on file
        // before any check runs.
        std::ofstream(directory_ / ASSET_FILE_NAME, std::ios::binary) << bytes;
        old_ = fs::current_path();
        fs::current_path(directory_);
    }
    ~AssetFile() {
        // Leaves the directory before removing it.
        fs::current_path(old_);
        fs::remove_all(directory_);
    }
    // A copy would remove the same directory a second time.
    AssetFile(const AssetFile &) = delete;
    AssetFile &operator=(const AssetFile &) = delete;

  private:
    fs::path directory_;
    fs::path old_;
};

// Times check_asset_file() alone, since the file is written before the loop. usable is the result
// expected, 1 or 0, and any other ends the run with the text in asset_problem.
void run_check(benchmark::State &state, const std::string &bytes, int usable) {
    AssetFile file(bytes);
    for (auto _ : state) {
        if (check_asset_file() != usable) {
            state.SkipWithError(asset_problem);
            break;
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}

void BM_CheckBuiltFile(benchmark::State &state) {
    std::ifstream built(STENVARDA_DAT_PATH, std::ios::binary);
    run_check(state, std::string(std::istreambuf_iterator<char>(built), {}), 1);
}
BENCHMARK(BM_CheckBuiltFile)->Unit(benchmark::kMillisecond);

void BM_CheckUncompressedFile(benchmark::State &state) {
    install_allegro(SYSTEM_NONE, &errno, std::atexit);
    // Puts back a signature in front of the unpacked objects, this time the one for uncompressed
    // data.
    run_check(state, "slh." + expanded_body(STENVARDA_DAT_PATH), 1);
}
BENCHMARK(BM_CheckUncompressedFile)->Unit(benchmark::kMillisecond);

void BM_RefuseFiftyMegabytesOfJunk(benchmark::State &state) {
    // The fixed seed gives the same junk on every run.
    std::mt19937 random(11);
    std::string junk(50 << 20, '\0');
    for (char &c : junk) {
        c = static_cast<char>(random());
    }
    run_check(state, junk, 0);
}
BENCHMARK(BM_RefuseFiftyMegabytesOfJunk)->Unit(benchmark::kMillisecond);

} // namespace
