/*
 * Tests the two questions asked before assets are used: whether the objects in memory suit the
 * asset table, and whether the file on disk is complete. For the first, FakeDatafile builds an
 * array that suits the table, a case spoils it, and check() hands it to check_assets through the
 * global `assets`. For the second, small byte strings are written under the asset file's name and
 * given to asset_file_complete. Both fixtures set up the library and the 8-bit colour depth before
 * any bitmap is made. The file tests also change the working directory of the whole process.
 */
#include "shell/assets.h"

#include "shell/asset_table.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <ostream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Lent to the palette entries of the fakes and not owned by them, so nothing frees it.
PALETTE fake_palette;

// A datafile in memory with exactly the objects given and its terminator, so that a read past
// the terminator is a read past the array.
class FakeDatafile {
  public:
    // Adds the entries in the order of the table, so that an index means the same object in both.
    FakeDatafile() {
        for (const AssetSpec &expected : ASSET_TABLE) {
            if (expected.kind == ASSET_KIND_PALETTE) {
                add_palette();
            } else {
                add_bitmap(expected.width, expected.height);
            }
        }
    }
    // Goes by `bitmaps_` and not by the objects, so bitmaps that were replaced or cut off are
    // freed too, and the borrowed palette is left alone.
    ~FakeDatafile() {
        for (BITMAP *bitmap : bitmaps_) {
            destroy_bitmap(bitmap);
        }
    }
    // A copy would hold the same bitmap pointers and destroy them a second time.
    FakeDatafile(const FakeDatafile &) = delete;
    FakeDatafile &operator=(const FakeDatafile &) = delete;

    void add_bitmap(int width, int height) {
        bitmaps_.push_back(create_bitmap(width, height));
        objects_.push_back({bitmaps_.back(), DAT_BITMAP, 0, nullptr});
    }
    void add_palette() {
        objects_.push_back({fake_palette, DAT_PALETTE, sizeof fake_palette, nullptr});
    }
    // The bitmap that stood here stays in `bitmaps_` and is freed with the rest, so it must not be
    // destroyed on the way.
    void replace(int index, int type, void *data) { objects_[index] = {data, type, 0, nullptr}; }
    void replace_bitmap(int index, int width, int height) {
        bitmaps_.push_back(create_bitmap(width, height));
        replace(index, DAT_BITMAP, bitmaps_.back());
    }
    // Meant for shrinking; a larger count would append zeroed entries.
    void keep_first(int count) { objects_.resize(count); }

    int check() {
        terminated_ = objects_;
        terminated_.push_back({nullptr, DAT_END, 0, nullptr});
        // Asks for the spare capacity to be given up, since a read past the terminator into spare
        // room would stay inside the allocation and could go unnoticed.
        terminated_.shrink_to_fit();
        // `assets` now points into this object and is valid only until the next check() or the end
        // of the fake.
        assets = terminated_.data();
        return check_assets();
    }

  private:
    std::vector<BITMAP *> bitmaps_;
    std::vector<DATAFILE> objects_;
    std::vector<DATAFILE> terminated_;
};

struct Case {
    const char *name;
    std::function<void(FakeDatafile &)> spoil;
    const char *problem; // empty when the datafile is usable
};

void PrintTo(const Case &c, std::ostream *out) {
    *out << c.name;
}

class CheckAssetsTest : public ::testing::TestWithParam<Case> {
  protected:
    // Runs once before the cases. SYSTEM_NONE needs no screen, and the colour depth decides what
    // create_bitmap makes.
    static void SetUpTestSuite() {
        install_allegro(SYSTEM_NONE, &errno, atexit);
        set_color_depth(8);
    }
};

TEST_P(CheckAssetsTest, ReportsTheFirstObjectThatIsMissingOrWrong) {
    FakeDatafile datafile;
    GetParam().spoil(datafile);
    const std::string problem = GetParam().problem;
    EXPECT_EQ(datafile.check(), problem.empty() ? 1 : 0);
    if (!problem.empty()) {
        EXPECT_EQ(std::string(asset_problem), problem);
    }
}

// The size cases sit one pixel below the minimum where the edge matters: 639 for 640, 86 for 87.
// The cases with too few objects expect the count and the first absent index to be the same
// number.
INSTANTIATE_TEST_SUITE_P(
    Datafiles, CheckAssetsTest,
    ::testing::Values(
        Case{"Complete", [](FakeDatafile &) {}, ""},
        Case{"ExtraObjectsAreIgnored", [](FakeDatafile &d) { d.add_palette(); }, ""},
        Case{"LargerBitmapsServe", [](FakeDatafile &d) { d.replace_bitmap(1, 64, 40); }, ""},
        Case{"TwentyObjects", [](FakeDatafile &d) { d.keep_first(20); },
             "stenvarda.dat has only 20 objects: object 20 should be a bitmap"},
        Case{"NoObjects", [](FakeDatafile &d) { d.keep_first(0); },
             "stenvarda.dat has only 0 objects: object 0 should be a bitmap"},
        Case{"EndsBeforeThePalette", [](FakeDatafile &d) { d.keep_first(15); },
             "stenvarda.dat has only 15 objects: object 15 should be a palette"},
        Case{"BitmapWherePaletteBelongs", [](FakeDatafile &d) { d.replace_bitmap(15, 32, 32); },
             "stenvarda.dat: object 15 should be a palette"},
        Case{"PaletteWhereBitmapBelongs",
             [](FakeDatafile &d) { d.replace(12, DAT_PALETTE, fake_palette); },
             "stenvarda.dat: object 12 should be a bitmap"},
        Case{"SpriteWhereBitmapBelongs",
             [](FakeDatafile &d) { d.replace(20, DAT_RLE_SPRITE, nullptr); },
             "stenvarda.dat: object 20 should be a bitmap"},
        Case{"FirstProblemWins",
             [](FakeDatafile &d) {
                 // Object 15 is spoiled before object 3, yet 3 must be reported: the order of the
                 // table decides, not the order of the damage.
                 d.replace(15, DAT_RLE_SPRITE, nullptr);
                 d.replace_bitmap(3, 86, 30);
             },
             "stenvarda.dat: object 3 should be a bitmap of at least 87 x 30 pixels"},
        Case{"BackdropTooNarrow", [](FakeDatafile &d) { d.replace_bitmap(12, 639, 480); },
             "stenvarda.dat: object 12 should be a bitmap of at least 640 x 480 pixels"},
        Case{"OverlayTooShort", [](FakeDatafile &d) { d.replace_bitmap(9, 540, 380); },
             "stenvarda.dat: object 9 should be a bitmap of at least 540 x 410 pixels"}),
    [](const ::testing::TestParamInfo<Case> &info) { return std::string(info.param.name); });

// Takes the highest byte first. For 640 in two bytes, the shift by 8 gives 0x02 and the shift by 0
// gives 0x80.
std::string big_endian(long value, int bytes) {
    std::string text;
    for (int shift = (bytes - 1) * 8; shift >= 0; shift -= 8) {
        text += static_cast<char>((value >> shift) & 0xff);
    }
    return text;
}

// The size appears twice, stored and expanded; they are equal because the data is not compressed.
std::string object(long type, const std::string &data) {
    return big_endian(type, 4) + big_endian(data.size(), 4) + big_endian(data.size(), 4) + data;
}

// Depth, width and height take 6 bytes and the pixels 4, so the object's data is 10 bytes and the
// whole object 22.
std::string tiny_bitmap(char colour) {
    return object(DAT_BITMAP,
                  big_endian(8, 2) + big_endian(2, 2) + big_endian(2, 2) + std::string(4, colour));
}

// A small datafile in the library's format: two 2 x 2 bitmaps, the first one named.
std::string small_datafile() {
    const std::string name = "FIRST";
    return big_endian(DAT_MAGIC, 4) + big_endian(2, 4) + big_endian(DAT_PROPERTY, 4) +
           big_endian(DAT_NAME, 4) + big_endian(name.size(), 4) + name + tiny_bitmap(5) +
           tiny_bitmap(6);
}

std::string read_file(const char *name) {
    std::ifstream file(name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

void write_file(const char *name, const std::string &bytes) {
    // The stream is a temporary, so it is flushed and closed by the end of the statement and the
    // next reader sees the whole file.
    std::ofstream(name, std::ios::binary | std::ios::trunc) << bytes;
}

// Each suite works in a fresh empty directory, where the game looks for its asset file.
class AssetFileTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        install_allegro(SYSTEM_NONE, &errno, atexit);
        set_color_depth(8);
        std::snprintf(directory, sizeof directory, "/tmp/stenvarda-assets-XXXXXX");
        // Replaces the X's in place, so `directory` holds the real name from here on.
        ASSERT_NE(mkdtemp(directory), nullptr);
        ASSERT_EQ(chdir(directory), 0);
    }

    static void TearDownTestSuite() {
        std::remove(ASSET_FILE_NAME);
        // The directory is left before it is removed, and the file goes first because rmdir takes
        // only an empty directory.
        EXPECT_EQ(chdir("/"), 0);
        rmdir(directory);
    }

    static inline char directory[64] = "";
};

TEST_F(AssetFileTest, MissingFileOrOtherContentIsRefused) {
    // Depends on the fresh directory: this must come before the first write.
    EXPECT_EQ(asset_file_complete(), 0);
    write_file(ASSET_FILE_NAME, "not a datafile at all");
    EXPECT_EQ(asset_file_complete(), 0);
    // A header that announces more objects than follow.
    std::string body = small_datafile();
    // Bytes 4 to 7 hold the count, which goes from 2 to 3 while the objects stay two.
    body.replace(4, 4, big_endian(3, 4));
    write_file(ASSET_FILE_NAME, big_endian(F_NOPACK_MAGIC, 4) + body);
    EXPECT_EQ(asset_file_complete(), 0);
}

class TruncatedFileTest : public AssetFileTest,
                          public ::testing::WithParamInterface<const char *> {};

// The library's loader crashes on a file that ends early, so every shorter copy must be refused.
TEST_P(TruncatedFileTest, OnlyTheWholeFileIsComplete) {
    const std::string body = small_datafile();
    // The mode decides whether the library packs what it is given; either way it writes the
    // leading magic itself.
    PACKFILE *file = pack_fopen(ASSET_FILE_NAME, GetParam());
    ASSERT_NE(file, nullptr);
    pack_fwrite(body.data(), body.size(), file);
    pack_fclose(file);
    // Reads the raw bytes, packed or not, because the cuts below must fall in the file as it lies
    // on disk.
    const std::string whole = read_file(ASSET_FILE_NAME);

    ASSERT_EQ(asset_file_complete(), 1);
    DATAFILE *loaded = load_datafile(ASSET_FILE_NAME);
    ASSERT_NE(loaded, nullptr);
    // The last pixel of the second bitmap is the last byte of the body, so finding 6 there shows
    // that the data was read to its end.
    EXPECT_EQ(getpixel(static_cast<BITMAP *>(loaded[1].dat), 1, 1), 6);
    EXPECT_EQ(loaded[2].type, DAT_END);
    unload_datafile(loaded);

    // Starts with the empty file and stops one byte short of the whole.
    for (size_t length = 0; length < whole.size(); length++) {
        write_file(ASSET_FILE_NAME, whole.substr(0, length));
        ASSERT_EQ(asset_file_complete(), 0) << "cut after " << length << " of " << whole.size();
    }
}

INSTANTIATE_TEST_SUITE_P(Packing, TruncatedFileTest,
                         ::testing::Values(F_WRITE_NOPACK, F_WRITE_PACKED),
                         [](const ::testing::TestParamInfo<const char *> &info) {
                             // Follows the order of the values above; swapping them would swap the
                             // names.
                             return std::string(info.index == 0 ? "NotPacked" : "Packed");
                         });

} // namespace
