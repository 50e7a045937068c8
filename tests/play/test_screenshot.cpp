// The screenshot file: what it holds, and that a failed save never costs the last good one.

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
#include "read_log.h"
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

int byte(const std::string &bytes, size_t at) {
    return static_cast<unsigned char>(bytes[at]);
}

int little_endian(const std::string &bytes, size_t at, int size) {
    int value = 0;
    for (int i = size - 1; i >= 0; --i) {
        value = value * 256 + byte(bytes, at + i);
    }
    return value;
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

// One screen for every suite: the library starts once per process.
class Library : public testing::Environment {
  public:
    void SetUp() override {
        ASSERT_EQ(allegro_init(), 0);
        set_color_depth(8);
        ASSERT_EQ(set_gfx_mode(GFX_AUTODETECT_WINDOWED, SCREEN_WIDTH, SCREEN_HEIGHT, 0, 0), 0)
            << allegro_error;
    }
};

const testing::Environment *const library = testing::AddGlobalTestEnvironment(new Library);

class ScreenshotFile : public testing::Test {
  protected:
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

class Screenshot : public ScreenshotFile, public testing::WithParamInterface<Shortage> {};

TEST_F(ScreenshotFile, IsThe8BitScreenWithItsPalette) {
    PALETTE palette;
    for (int i = 0; i < PAL_SIZE; ++i) {
        palette[i].r = i % 64;
        palette[i].g = (i / 4) % 64;
        palette[i].b = 63 - i % 64;
    }
    set_palette(palette);
    clear_to_color(screen, 3);
    putpixel(screen, 10, 20, 200);

    save_screenshot();
    EXPECT_STREQ(notice_line, "dumped screenshot");
    const std::string bmp = read_file(SCREENSHOT_FILE_NAME);
    ASSERT_GE(bmp.size(), 54u);
    EXPECT_EQ(bmp[0], 'B');
    EXPECT_EQ(bmp[1], 'M');
    EXPECT_EQ(little_endian(bmp, 18, 4), SCREEN_WIDTH);
    EXPECT_EQ(little_endian(bmp, 22, 4), SCREEN_HEIGHT);
    EXPECT_EQ(little_endian(bmp, 28, 2), 8);
    EXPECT_EQ(little_endian(bmp, 30, 4), 0) << "uncompressed";

    const size_t pixels = little_endian(bmp, 10, 4);
    ASSERT_EQ(bmp.size(), pixels + SCREEN_WIDTH * SCREEN_HEIGHT);
    // Rows are stored bottom-up.
    const size_t row_20 = pixels + (SCREEN_HEIGHT - 1 - 20) * SCREEN_WIDTH;
    EXPECT_EQ(byte(bmp, row_20 + 10), 200);
    EXPECT_EQ(byte(bmp, row_20 + 11), 3);
    EXPECT_EQ(byte(bmp, pixels), 3);

    // Palette entries are blue, green, red, 0, scaled by the library from 0..63 to 0..255.
    const size_t entry = 54 + 4 * 200;
    EXPECT_EQ(byte(bmp, entry), _rgb_scale_6[palette[200].b]);
    EXPECT_EQ(byte(bmp, entry + 1), _rgb_scale_6[palette[200].g]);
    EXPECT_EQ(byte(bmp, entry + 2), _rgb_scale_6[palette[200].r]);
}

TEST_F(ScreenshotFile, UnwritableIsReportedNotClaimed) {
    set_text_line(notice_line, "dumped screenshot");
    // Root ignores directory permissions; a directory in the file's place stops it too.
    fs::create_directory(SCREENSHOT_FILE_NAME);

    save_screenshot();

    EXPECT_STREQ(notice_line, "screenshot failed");
    EXPECT_EQ(read_log(), std::vector<std::string>{"could not write screenshot.bmp"});
    // Only the log was written: nothing under the blocked name, no picture elsewhere.
    EXPECT_TRUE(fs::is_empty(SCREENSHOT_FILE_NAME));
    EXPECT_EQ(std::distance(fs::directory_iterator("."), fs::directory_iterator()), 2);
}

// A link in the data directory under the name the picture is first written to.
TEST_F(ScreenshotFile, APlantedPartFileLinkIsNotWrittenThrough) {
    std::ofstream("notes.txt") << "a player's notes\n";
    fs::create_symlink(directory_ / "notes.txt", "screenshot.part.bmp");
    clear_to_color(screen, 3);

    save_screenshot();

    EXPECT_STREQ(notice_line, "dumped screenshot");
    EXPECT_EQ(read_file("notes.txt"), "a player's notes\n");
    EXPECT_EQ(read_file(SCREENSHOT_FILE_NAME).size(), WHOLE_SCREENSHOT);
    EXPECT_EQ(files_here(), (std::set<std::string>{"notes.txt", SCREENSHOT_FILE_NAME}));
}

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
    EXPECT_EQ(read_log(), std::vector<std::string>{"could not write screenshot.bmp"});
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
