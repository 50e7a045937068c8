// A screenshot that cannot be written whole keeps the last good one.

#include <allegro.h>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "play/input.h"
#include "play/screen_layout.h"
#include "rules/game_state.h"
#include "rules/log.h"

namespace {

namespace fs = std::filesystem;

// An 8-bit BMP: 14 bytes of file header, 40 of picture header, 256 colours of 4 bytes and one
// byte a pixel, the screen's rows being whole multiples of 4 bytes already.
constexpr size_t WHOLE_SCREENSHOT = 14 + 40 + 256 * 4 + SCREEN_WIDTH * SCREEN_HEIGHT;

std::string read_file(const char *name) {
    std::ifstream file(name, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

std::vector<std::string> log_lines() {
    std::ifstream file(LOG_FILE_NAME);
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);) {
        lines.push_back(line);
    }
    return lines;
}

std::set<std::string> files_here() {
    std::set<std::string> names;
    for (const fs::directory_entry &entry : fs::directory_iterator(".")) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

// A way to leave too little room for a second screenshot: `limit` takes it away once the first
// one is written and returns an empty string, or why it cannot; `lift` gives the room back.
struct Shortage {
    const char *name;
    std::function<std::string(const fs::path &directory)> limit;
    std::function<void(const fs::path &directory)> lift;
};

void PrintTo(const Shortage &shortage, std::ostream *out) {
    *out << shortage.name;
}

rlimit file_size_before;

const Shortage SHORTAGES[] = {
    // Writing past the limit fails with EFBIG, as it would on a full disk.
    {"FileSizeLimit",
     [](const fs::path &) {
         std::signal(SIGXFSZ, SIG_IGN);
         getrlimit(RLIMIT_FSIZE, &file_size_before);
         rlimit limit = file_size_before;
         limit.rlim_cur = WHOLE_SCREENSHOT / 2;
         return setrlimit(RLIMIT_FSIZE, &limit) == 0 ? "" : std::string(std::strerror(errno));
     },
     [](const fs::path &) { setrlimit(RLIMIT_FSIZE, &file_size_before); }},
    // 400 kB hold one screenshot but not a second one beside it.
    {"Full400kFileSystem",
     [](const fs::path &directory) {
         const std::string first = read_file(SCREENSHOT_FILE_NAME);
         const std::string log = read_file(LOG_FILE_NAME);
         if (mount("tmpfs", directory.c_str(), "tmpfs", 0, "size=400k") != 0) {
             return "mounting a 400 kB file system is not allowed here: " +
                    std::string(std::strerror(errno));
         }
         // The working directory moves onto the small file system, and the first screenshot
         // with it.
         fs::current_path(directory);
         std::ofstream(SCREENSHOT_FILE_NAME, std::ios::binary) << first;
         std::ofstream(LOG_FILE_NAME, std::ios::binary) << log;
         return std::string();
     },
     [](const fs::path &directory) {
         mount(nullptr, directory.c_str(), nullptr, MS_REMOUNT, "size=2m");
     }},
};

class Screenshot : public testing::TestWithParam<Shortage> {
  protected:
    static void SetUpTestSuite() {
        ASSERT_EQ(allegro_init(), 0);
        set_color_depth(8);
        ASSERT_EQ(set_gfx_mode(GFX_AUTODETECT_WINDOWED, SCREEN_WIDTH, SCREEN_HEIGHT, 0, 0), 0)
            << allegro_error;
    }

    void SetUp() override {
        home_ = fs::current_path();
        char pattern[] = "/tmp/screenshot-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        directory_ = pattern;
        fs::current_path(directory_);
        set_text_line(notice_line, "");
    }

    void TearDown() override {
        fs::current_path(home_);
        umount(directory_.c_str());
        fs::remove_all(directory_);
    }

    fs::path home_;
    fs::path directory_;
};

TEST_P(Screenshot, OneThatCannotBeWrittenWholeKeepsTheLastGoodOne) {
    clear_to_color(screen, 3);
    save_screenshot();
    ASSERT_STREQ(notice_line, "dumped screenshot");
    const std::string good = read_file(SCREENSHOT_FILE_NAME);
    ASSERT_EQ(good.size(), WHOLE_SCREENSHOT);

    const std::string why_not = GetParam().limit(directory_);
    if (!why_not.empty()) {
        GTEST_SKIP() << why_not;
    }
    clear_to_color(screen, 9);
    save_screenshot();
    GetParam().lift(directory_);

    EXPECT_STREQ(notice_line, "screenshot failed");
    EXPECT_EQ(log_lines(), std::vector<std::string>{"could not write screenshot.bmp"});
    EXPECT_TRUE(read_file(SCREENSHOT_FILE_NAME) == good) << "the last good screenshot is gone";
    EXPECT_EQ(files_here(), (std::set<std::string>{LOG_FILE_NAME, SCREENSHOT_FILE_NAME}));

    // With room again the next screenshot replaces it.
    save_screenshot();
    EXPECT_STREQ(notice_line, "dumped screenshot");
    const std::string next = read_file(SCREENSHOT_FILE_NAME);
    ASSERT_EQ(next.size(), WHOLE_SCREENSHOT);
    EXPECT_EQ(static_cast<unsigned char>(next.back()), 9);
}

INSTANTIATE_TEST_SUITE_P(RunningOutOfRoom, Screenshot, testing::ValuesIn(SHORTAGES),
                         [](const testing::TestParamInfo<Shortage> &info) {
                             return std::string(info.param.name);
                         });

} // namespace
