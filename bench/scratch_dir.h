#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

// Files a benchmark writes go to a scratch directory, removed at exit, not wherever the benchmark
// started.
class ScratchDir {
  public:
    ScratchDir() : old_dir_(std::filesystem::current_path()) {
        std::string pattern = (std::filesystem::temp_directory_path() / "bench-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) {
            std::abort();
        }
        dir_ = pattern;
        std::filesystem::current_path(dir_);
    }
    ~ScratchDir() {
        std::filesystem::current_path(old_dir_);
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }

  private:
    std::filesystem::path old_dir_;
    std::string dir_;
};
