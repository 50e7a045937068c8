// The check that decides whether the library's loader may read the asset file, on the built
// datafile in each of its layouts and on copies damaged one way each.

#include "shell/asset_check.h"

#include <allegro.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <ostream>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "datafile_fixture.h"
#include "shell/asset_table.h"

namespace {

// The table-driven cases parse the built datafile once per layout, damage a copy in memory, write
// it out as the asset file and run check_asset_file on it. An expected report means the check must
// return 0 and leave that text in asset_problem; an empty one means it must return 1 and the real
// loader must then produce the announced number of objects. The later tests work on raw files
// instead: flipped bytes, truncated copies, files swapped between check and load, and things that
// are no datafile. The enum's values index both FORM_PATHS and the parsed forms, so their order
// has to agree.
enum Form { PLAIN, PER_OBJECT, WHOLE };

// The built datafile rewritten by dat, with names, in each layout.
const char *const FORM_PATHS[] = {DATAFILE_PLAIN, DATAFILE_PER_OBJECT, DATAFILE_WHOLE};
const char *const FORM_NAMES[] = {"Plain", "PerObject", "Whole"};

// Object 3 is the 87 x 30 lit button of menu entry 6: 6 bytes of header and 2610 of pixels.
constexpr int BUTTON = 3;

// Overwrites two bytes in place and leaves the size fields alone, so a header can be made to
// disagree with its data. The offset counts from the start of the stored data, which makes this
// meaningful for uncompressed objects; in the per-object layout the same bytes are packed.
void set_field_16(DatafileObject &object, size_t at, int value) {
    object.data.replace(at, 2, big_endian(value, 2));
}

// Cuts the data or pads it with zero bytes, and sets both size fields to match. Equal positive
// sizes mean uncompressed data, so the report that follows is about the contents and not about
// sizes that contradict each other.
void set_sizes(DatafileObject &object, int32_t size) {
    object.data.resize(size);
    object.stored = size;
    object.expanded = size;
}

// The four-byte counterpart of set_field_16. Here it serves the frame count of a sample, at offset
// 4, and likewise leaves the length of the data as it was.
void set_field_32(DatafileObject &object, size_t at, int32_t value) {
    object.data.replace(at, 4, big_endian(value, 4));
}

// A sample's frames as its header says; its header is bits, frequency (16 bits each), length.
int32_t sample_frames(const DatafileObject &object) {
    // The length field follows two 16-bit fields, hence offset 4. For object 27 it gives 18742,
    // which at 2 bytes a frame matches its 37484 bytes of sound.
    return field_at(object.data, 4, 4);
}

// A sample of `frames` frames of silence, its data as long as they need.
void set_sound(DatafileObject &object, int bits, int frequency, int32_t frames) {
    // Negative bits stand for stereo, which doubles the bytes of a frame: 16 gives 2, -16 gives 4
    // and -8 gives 2. The division is integral, so the 12-bit case gets 1 byte per frame.
    const int bytes_per_frame = (bits < 0 ? 2 : 1) * (bits < 0 ? -bits : bits) / 8;
    // The resize comes before the field writes so that the 8 header bytes exist when they are
    // replaced. With 16 bits and 22049 frames the object becomes 8 + 44098 = 44106 bytes.
    set_sizes(object, 8 + frames * bytes_per_frame);
    set_field_16(object, 0, bits);
    set_field_16(object, 2, frequency);
    set_field_32(object, 4, frames);
}

// The object the library's datafile tools add to the files they write.
constexpr int32_t TOOLS_INFO = DAT_ID('i', 'n', 'f', 'o');

// `count` properties of one byte each, in place of the object's own.
void set_properties(DatafileObject &object, int count) {
    // A property is its marker, its type and its length, 4 bytes each, followed by the text, 13
    // bytes in this case. The damaged-property cases below rely on this layout when they edit
    // offset 4 for the type and offset 8 for the length.
    const std::string note = big_endian(DAT_PROPERTY, 4) +
                             big_endian(DAT_ID('N', 'O', 'T', 'E'), 4) + big_endian(1, 4) + "x";
    // Assigning drops the names the object came with, so the total is exactly `count` and the
    // limit of 16 can be tested from both sides.
    object.properties.assign(count, note);
}

// Both sizes agree with the two bytes of data, which leaves the type as the thing to be refused.
DatafileObject font_object() {
    return {{}, DAT_FONT, 2, 2, big_endian(0, 2)};
}

// One row of the table: a layout to start from, a change to make and the verdict to expect. The
// name also becomes the last part of the test's name, so it must be unique and made of letters and
// digits.
struct Case {
    const char *name;
    Form form;
    // Runs on a private copy of the parsed datafile, so it may change or remove whatever it likes
    // without affecting other cases.
    std::function<void(Datafile &)> spoil;
    std::string report; // empty when the file may be loaded
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Case.
// Without it a failing case would be printed as the raw bytes of the struct.
void PrintTo(const Case &c, std::ostream *out) {
    *out << c.name;
}

// Parsing happens once for the suite, and the cases share one directory in which each overwrites
// the asset file of the one before. No case may therefore count on finding the directory empty.
class AssetCheck : public ::testing::TestWithParam<Case> {
  protected:
    static void SetUpTestSuite() {
        directory = new AssetDirectory;
        for (int form : {PLAIN, PER_OBJECT, WHOLE}) {
            // The enum value picks the path and the slot alike. For PER_OBJECT the parsed data
            // stays packed, which is why cases in that form change size fields and types but no
            // header fields.
            forms[form] = parse_datafile(datafile_body(FORM_PATHS[form]));
        }
    }
    // The directory lives behind a pointer so that it is destroyed here, when the suite ends, and
    // not during static destruction.
    static void TearDownTestSuite() {
        delete directory;
        directory = nullptr;
    }

    // The flag asks for compression of the file as a whole. PER_OBJECT passes false like PLAIN,
    // because its objects already carry their packed bytes and their negative expanded sizes.
    static void write(Form form, const Datafile &datafile) {
        write_asset_file(datafile, form == WHOLE);
    }

    static inline AssetDirectory *directory = nullptr;
    // Filled in SetUpTestSuite and from then on only copied from, which keeps the cases
    // independent of the order they run in.
    static inline Datafile forms[3];
};

TEST_P(AssetCheck, ReportsWhatIsWrongOrLetsTheLoaderHaveIt) {
    const Case &c = GetParam();
    // A copy, since spoil changes it and the next case needs the parsed original.
    Datafile datafile = forms[c.form];
    c.spoil(datafile);
    write(c.form, datafile);

    const int usable = check_asset_file();
    if (!c.report.empty()) {
        EXPECT_EQ(usable, 0);
        EXPECT_EQ(std::string(asset_problem), c.report);
        // A refused file ends the test here, so damaged data is never handed to the library's
        // loader.
        return;
    }
    ASSERT_EQ(usable, 1) << asset_problem;
    // A verdict of 1 is put to the proof by the loader itself: accepting a file that it cannot
    // read would show up here as a null pointer or a wrong count.
    DATAFILE *loaded = load_checked_asset_file();
    ASSERT_NE(loaded, nullptr);
    int count = 0;
    // Allegro ends a loaded datafile with an element of type DAT_END and keeps no count in the
    // array, so the objects have to be counted up to it.
    while (loaded[count].type != DAT_END) {
        count++;
    }
    EXPECT_EQ(count, datafile.count);
    unload_datafile(loaded);
}

// Shrinks the list and the announced count together. The file is then well formed but short of
// objects the game needs, unlike ObjectRemoved, which leaves the count at 30 and is reported as
// ending early.
void keep_first(Datafile &d, int count) {
    d.objects.resize(count);
    d.count = count;
}

// Raises the count along with the list. ObjectDuplicated pushes an object without doing so, and
// the extra bytes are then reported as data after the last object.
void append(Datafile &d, const DatafileObject &object) {
    d.objects.push_back(object);
    d.count++;
}

// The prefix shared by reports about a single object, numbered from 0. Reports about the file as a
// whole, or about where it ends, are worded differently and are spelled out in their cases.
std::string problem_at(int index, const std::string &what) {
    return "stenvarda.dat: object " + std::to_string(index) + " " + what;
}

// Several cases sit one step either side of a limit, so a changed limit in the check needs both
// neighbours changed. Offsets into data count the header: data[5000] of object 12 is pixel 4994,
// after 6 bytes. A palette entry takes 4 bytes, so 4 * 200 + 1 is the second component of colour
// 200, and 4 * 9 + 3 the padding of colour 9. Packed objects have negative expanded sizes, so
// expanded++ turns -2616 into -2615, one byte less, leaving 2609 for pixels.
INSTANTIATE_TEST_SUITE_P(
    Files, AssetCheck,
    ::testing::Values(
        // Whole files the loader may have.
        Case{"Plain", PLAIN, [](Datafile &) {}, ""},
        Case{"PerObject", PER_OBJECT, [](Datafile &) {}, ""},
        Case{"Whole", WHOLE, [](Datafile &) {}, ""},
        Case{"ExtraPaletteAfterTheTable", PLAIN,
             [](Datafile &d) { append(d, d.objects[ASSET_PALETTE]); }, ""},
        Case{"ExtraBitmapAfterTheTable", WHOLE, [](Datafile &d) { append(d, bitmap_object(9, 7)); },
             ""},
        Case{"ToolsInfoAfterTheTable", PER_OBJECT,
             [](Datafile &d) { append(d, {{}, TOOLS_INFO, 4, 4, "abcd"}); }, ""},
        Case{"ToolsInfoWhereBitmapBelongs", PLAIN,
             [](Datafile &d) { d.objects[BUTTON].type = TOOLS_INFO; },
             problem_at(3, "should be a bitmap")},
        Case{"LargerBitmapsServe", PLAIN,
             [](Datafile &d) { d.objects[1] = bitmap_object(64, 40); }, ""},
        Case{"ScreenSizedButton", PLAIN,
             [](Datafile &d) { d.objects[BUTTON] = bitmap_object(640, 480); }, ""},
        Case{"NarrowPointer", PLAIN,
             [](Datafile &d) { d.objects[ASSET_POINTER] = bitmap_object(10, 18); },
             problem_at(23, "should be a bitmap of at least 11 x 18 pixels")},
        Case{"PixelChanged", PLAIN, [](Datafile &d) { d.objects[12].data[5000] ^= 0x5a; }, ""},
        Case{"PalettePaddingIsNotLookedAt", PLAIN,
             [](Datafile &d) { d.objects[ASSET_PALETTE].data[4 * 9 + 3] = '\xff'; }, ""},

        // Object counts.
        Case{"TwentyObjects", PLAIN, [](Datafile &d) { keep_first(d, 20); },
             "stenvarda.dat has only 20 objects: object 20 should be a bitmap"},
        Case{"DatafileBeforeTheComputerButton", PLAIN, [](Datafile &d) { keep_first(d, 21); },
             "stenvarda.dat has only 21 objects: object 21 should be a bitmap"},
        Case{"DatafileBeforeThePointer", PLAIN, [](Datafile &d) { keep_first(d, 23); },
             "stenvarda.dat has only 23 objects: object 23 should be a bitmap"},
        Case{"DatafileBeforeTheResultBanner", PLAIN, [](Datafile &d) { keep_first(d, 24); },
             "stenvarda.dat has only 24 objects: object 24 should be a bitmap"},
        Case{"NoObjects", PLAIN, [](Datafile &d) { keep_first(d, 0); },
             "stenvarda.dat has only 0 objects: object 0 should be a bitmap"},
        Case{"EndsBeforeThePalette", PLAIN, [](Datafile &d) { keep_first(d, 15); },
             "stenvarda.dat has only 15 objects: object 15 should be a palette"},
        Case{"DatafileBeforeTheSounds", PLAIN, [](Datafile &d) { keep_first(d, 25); },
             "stenvarda.dat has only 25 objects: object 25 should be a sample"},
        Case{"CountAboveTheObjects", PLAIN, [](Datafile &d) { d.count = 31; },
             "stenvarda.dat announces 31 objects but ends after 30"},
        Case{"CountHuge", WHOLE, [](Datafile &d) { d.count = 0x7fffffff; },
             "stenvarda.dat announces 2147483647 objects but ends after 30"},
        Case{"CountNegative", PLAIN, [](Datafile &d) { d.count = -1; },
             "stenvarda.dat is not a datafile"},
        Case{"ObjectRemoved", PLAIN, [](Datafile &d) { d.objects.pop_back(); },
             "stenvarda.dat announces 30 objects but ends after 29"},
        Case{"ObjectDuplicated", PLAIN, [](Datafile &d) { d.objects.push_back(d.objects[20]); },
             "stenvarda.dat goes on after its last object"},
        Case{"JunkAppended", WHOLE, [](Datafile &d) { d.trailer = "junk"; },
             "stenvarda.dat goes on after its last object"},
        Case{"ObjectsSwapped", PLAIN, [](Datafile &d) { std::swap(d.objects[1], d.objects[2]); },
             problem_at(2, "should be a bitmap of at least 540 x 410 pixels")},

        // Kinds.
        Case{"BitmapWherePaletteBelongs", PLAIN,
             [](Datafile &d) { d.objects[ASSET_PALETTE] = d.objects[1]; },
             problem_at(15, "should be a palette")},
        Case{"PaletteWhereBitmapBelongs", PLAIN,
             [](Datafile &d) { d.objects[12] = d.objects[ASSET_PALETTE]; },
             problem_at(12, "should be a bitmap")},
        Case{"PaletteTypedAsBitmap", PLAIN,
             [](Datafile &d) { d.objects[ASSET_PALETTE].type = DAT_BITMAP; },
             problem_at(15, "should be a palette")},
        Case{"PaletteOfUnknownType", PER_OBJECT,
             [](Datafile &d) { d.objects[ASSET_PALETTE].type = DAT_ID('Q', 'X', 'Z', 'J'); },
             problem_at(15, "should be a palette")},
        Case{"PaletteAndBitmapTypesSwapped", PLAIN,
             [](Datafile &d) { std::swap(d.objects[14].type, d.objects[15].type); },
             problem_at(14, "should be a bitmap")},
        Case{"SpriteWhereBitmapBelongs", PLAIN,
             [](Datafile &d) { d.objects[20].type = DAT_RLE_SPRITE; },
             problem_at(20, "should be a bitmap")},
        Case{"NestedDatafile", PLAIN, [](Datafile &d) { d.objects[BUTTON].type = DAT_FILE; },
             problem_at(3, "should be a bitmap")},
        Case{"FontAfterTheTable", PLAIN, [](Datafile &d) { append(d, font_object()); },
             problem_at(30, "should be a bitmap, a palette or a sample")},
        Case{"BitmapWhereSoundBelongs", PLAIN, [](Datafile &d) { d.objects[26] = d.objects[1]; },
             problem_at(26, "should be a sample")},
        Case{"SoundTypedAsBitmap", PER_OBJECT, [](Datafile &d) { d.objects[25].type = DAT_BITMAP; },
             problem_at(25, "should be a sample")},
        Case{"SoundWhereBitmapBelongs", PLAIN, [](Datafile &d) { d.objects[24] = d.objects[25]; },
             problem_at(24, "should be a bitmap")},
        Case{"FirstProblemWins", PLAIN,
             [](Datafile &d) {
                 // The later object is spoilt first and the earlier one second, yet the report
                 // must name object 3: problems are reported in file order.
                 d.objects[ASSET_PALETTE].type = DAT_RLE_SPRITE;
                 d.objects[BUTTON] = bitmap_object(86, 30);
             },
             problem_at(3, "should be a bitmap of at least 87 x 30 pixels")},

        // Sizes of an object as stored and expanded.
        Case{"ExpandedSizeZero", PLAIN, [](Datafile &d) { d.objects[BUTTON].expanded = 0; },
             problem_at(3, "stores 2616 bytes but announces 0")},
        Case{"ExpandedSizeOne", PLAIN, [](Datafile &d) { d.objects[BUTTON].expanded = 1; },
             problem_at(3, "stores 2616 bytes but announces 1")},
        Case{"ExpandedSizeHuge", PLAIN,
             [](Datafile &d) { d.objects[BUTTON].expanded = 0x7fffffff; },
             problem_at(3, "stores 2616 bytes but announces 2147483647")},
        Case{"ExpandedSizeOneLess", PLAIN, [](Datafile &d) { d.objects[BUTTON].expanded--; },
             problem_at(3, "stores 2616 bytes but announces 2615")},
        Case{"StoredSizeNegative", PLAIN, [](Datafile &d) { d.objects[BUTTON].stored = -1; },
             problem_at(3, "stores -1 bytes but announces 2616")},
        // A negative expanded size marks the stored bytes as compressed.
        Case{"ExpandedSizeMinusOne", PLAIN, [](Datafile &d) { d.objects[BUTTON].expanded = -1; },
             problem_at(3, "is too short for a bitmap")},
        // Plain pixels taken as compressed: the first flags byte, the 0 that starts the depth,
        // makes the first tokens copies from the decoder's empty ring, all zeros.
        Case{"ExpandedSizeNegated", PLAIN, [](Datafile &d) { d.objects[BUTTON].expanded *= -1; },
             problem_at(3, "should be an 8-bit bitmap, not 0-bit")},
        Case{"ExpandedSizeMostNegative", WHOLE,
             [](Datafile &d) { d.objects[BUTTON].expanded = INT32_MIN; },
             problem_at(3, "should be an 8-bit bitmap, not 0-bit")},
        Case{"CompressedExpandedSizeOneLess", PER_OBJECT,
             [](Datafile &d) { d.objects[BUTTON].expanded++; },
             problem_at(3, "has 2609 bytes of pixels where 87 x 30 needs 2610")},
        Case{"CompressedStoredSizeOneMore", PER_OBJECT,
             [](Datafile &d) { d.objects[BUTTON].stored++; },
             problem_at(3, "does not expand to the 2616 bytes it announces")},
        Case{"CompressedStoredSizeOneLess", PER_OBJECT,
             [](Datafile &d) { d.objects[BUTTON].stored--; },
             problem_at(3, "does not expand to the 2616 bytes it announces")},

        // Bitmap headers.
        Case{"DepthOne", PLAIN, [](Datafile &d) { set_field_16(d.objects[BUTTON], 0, 1); },
             problem_at(3, "should be an 8-bit bitmap, not 1-bit")},
        Case{"DepthFour", PLAIN, [](Datafile &d) { set_field_16(d.objects[BUTTON], 0, 4); },
             problem_at(3, "should be an 8-bit bitmap, not 4-bit")},
        Case{"DepthHuge", PLAIN, [](Datafile &d) { set_field_16(d.objects[BUTTON], 0, 32767); },
             problem_at(3, "should be an 8-bit bitmap, not 32767-bit")},
        Case{"DepthSixteen", WHOLE, [](Datafile &d) { set_field_16(d.objects[BUTTON], 0, 16); },
             problem_at(3, "should be an 8-bit bitmap, not 16-bit")},
        Case{"WidthOneLess", PLAIN, [](Datafile &d) { set_field_16(d.objects[BUTTON], 2, 86); },
             problem_at(3, "should be a bitmap of at least 87 x 30 pixels")},
        Case{"WidthOneMore", PLAIN, [](Datafile &d) { set_field_16(d.objects[BUTTON], 2, 88); },
             problem_at(3, "has 2610 bytes of pixels where 88 x 30 needs 2640")},
        Case{"WidthNegative", PLAIN, [](Datafile &d) { set_field_16(d.objects[BUTTON], 2, -87); },
             problem_at(3, "should be a bitmap of at least 87 x 30 pixels")},
        Case{"HeightZero", PLAIN, [](Datafile &d) { set_field_16(d.objects[BUTTON], 4, 0); },
             problem_at(3, "should be a bitmap of at least 87 x 30 pixels")},
        Case{"BackdropTaller", PLAIN, [](Datafile &d) { set_field_16(d.objects[12], 4, 481); },
             problem_at(12, "should be a bitmap of at most 640 x 480 pixels")},
        Case{"BackdropTooNarrow", PLAIN,
             [](Datafile &d) { d.objects[12] = bitmap_object(639, 480); },
             problem_at(12, "should be a bitmap of at least 640 x 480 pixels")},
        Case{"OverlayTooShort", PLAIN, [](Datafile &d) { d.objects[9] = bitmap_object(540, 380); },
             problem_at(9, "should be a bitmap of at least 540 x 410 pixels")},
        Case{"BitmapShorterThanItsHeader", PLAIN,
             [](Datafile &d) { set_sizes(d.objects[BUTTON], 5); },
             problem_at(3, "is too short for a bitmap")},

        // The palette.
        Case{"PaletteSizeZero", PLAIN, [](Datafile &d) { set_sizes(d.objects[ASSET_PALETTE], 0); },
             problem_at(15, "should be a palette of 1024 bytes, not 0")},
        Case{"PaletteSizeOne", PLAIN, [](Datafile &d) { set_sizes(d.objects[ASSET_PALETTE], 1); },
             problem_at(15, "should be a palette of 1024 bytes, not 1")},
        Case{"PaletteOf256Triples", WHOLE,
             [](Datafile &d) { set_sizes(d.objects[ASSET_PALETTE], 768); },
             problem_at(15, "should be a palette of 1024 bytes, not 768")},
        Case{"PaletteSizeFieldsSay768", PLAIN,
             [](Datafile &d) {
                 // Both fields change while the data keeps its 1024 bytes. The 256 bytes left over
                 // would be taken for the start of object 16, but the palette's own size must be
                 // reported before that matters. Changing expanded alone, as in the next case,
                 // gives the report about disagreeing sizes.
                 d.objects[ASSET_PALETTE].stored = 768;
                 d.objects[ASSET_PALETTE].expanded = 768;
             },
             problem_at(15, "should be a palette of 1024 bytes, not 768")},
        Case{"PaletteExpandedSizeSays768", PLAIN,
             [](Datafile &d) { d.objects[ASSET_PALETTE].expanded = 768; },
             problem_at(15, "stores 1024 bytes but announces 768")},
        Case{"PaletteColourAbove63", PLAIN,
             [](Datafile &d) { d.objects[ASSET_PALETTE].data[4 * 200 + 1] = 64; },
             problem_at(15, "has a colour above 63")},

        // Sounds: 16 bits at 22050 Hz, mono, under a second, as long as their data. Object 27,
        // the win, is the longest; its data follows 8 bytes of header.
        Case{"SoundLengthBeyondItsData", PLAIN,
             [](Datafile &d) {
                 DatafileObject &win = d.objects[27];
                 // The header claims 18742 + 1 frames, which need 37486 bytes, while the data
                 // still holds 37484. The stored and expanded sizes agree, so the frame count is
                 // what gives the damage away.
                 set_field_32(win, 4, sample_frames(win) + 1);
             },
             problem_at(27, "has 37484 bytes of sound where 18743 frames need 37486")},
        Case{"SoundLengthShortOfItsData", WHOLE,
             [](Datafile &d) { set_field_32(d.objects[27], 4, sample_frames(d.objects[27]) - 1); },
             problem_at(27, "has 37484 bytes of sound where 18741 frames need 37482")},
        Case{"SoundLengthNegative", PLAIN, [](Datafile &d) { set_field_32(d.objects[25], 4, -1); },
             problem_at(25, "should be a sample of 220 to 22049 frames, not -1")},
        Case{"SoundOfNoFrames", PLAIN, [](Datafile &d) { set_sound(d.objects[28], 16, 22050, 0); },
             problem_at(28, "should be a sample of 220 to 22049 frames, not 0")},
        Case{"SoundOfASecond", PLAIN,
             [](Datafile &d) { set_sound(d.objects[29], 16, 22050, 22050); },
             problem_at(29, "should be a sample of 220 to 22049 frames, not 22050")},
        Case{"SoundJustUnderASecond", PLAIN,
             [](Datafile &d) { set_sound(d.objects[29], 16, 22050, 22049); }, ""},
        Case{"SoundOfEightBits", PLAIN, [](Datafile &d) { set_sound(d.objects[25], 8, 22050, 300); },
             problem_at(25, "should be a 16-bit mono sample at 22050 Hz")},
        Case{"SoundInStereo", PLAIN, [](Datafile &d) { set_sound(d.objects[25], -16, 22050, 300); },
             problem_at(25, "should be a 16-bit mono sample at 22050 Hz")},
        Case{"SoundAtAnotherRate", PLAIN,
             [](Datafile &d) { set_sound(d.objects[25], 16, 44100, 300); },
             problem_at(25, "should be a 16-bit mono sample at 22050 Hz")},
        Case{"SoundShorterThanItsHeader", PLAIN, [](Datafile &d) { set_sizes(d.objects[26], 7); },
             problem_at(26, "is too short for a sample")},
        Case{"TwelveBitSoundAfterTheTable", PLAIN,
             [](Datafile &d) {
                 // A copy, so that object 25 stays a proper sample and the appended one is the
                 // only thing wrong.
                 DatafileObject sound = d.objects[25];
                 // Object 30 lies past the table, where a sample need not be 16-bit mono at 22050
                 // Hz but must still have 8 or 16 bits. The data is 8 + 300 * 1 bytes long.
                 set_sound(sound, 12, 22050, 300);
                 append(d, sound);
             },
             problem_at(30, "should be an 8- or 16-bit sample")},
        Case{"EightBitStereoSoundAfterTheTable", PLAIN,
             [](Datafile &d) {
                 DatafileObject sound = d.objects[25];
                 // Stereo at 8 bits takes 2 bytes a frame, so the object is 8 + 1000 bytes long.
                 // In the table both the format and the rate would be refused; after it they are
                 // accepted.
                 set_sound(sound, -8, 11025, 500);
                 append(d, sound);
             },
             ""},

        // Properties: the plain form names every object.
        Case{"PropertyTypeNotText", PLAIN,
             [](Datafile &d) { d.objects[2].properties[0][4] = '\0'; },
             problem_at(2, "has a damaged property")},
        Case{"PropertyLengthNegative", PLAIN,
             [](Datafile &d) { d.objects[2].properties[0].replace(8, 4, big_endian(-1, 4)); },
             problem_at(2, "has a damaged property")},
        Case{"PropertyLengthPastTheEnd", PLAIN,
             [](Datafile &d) {
                 // The length is positive, so it differs from the damaged -1 above, and it reaches
                 // far beyond the file. It is also so close to the 32-bit maximum that adding 16
                 // to it would overflow a signed 32-bit sum.
                 d.objects[2].properties[0].replace(8, 4, big_endian(0x7ffffff0, 4));
             },
             "stenvarda.dat ends inside object 2"},
        // The library's tools write a handful; its loader stalls on thousands.
        Case{"SixteenProperties", PLAIN, [](Datafile &d) { set_properties(d.objects[BUTTON], 16); },
             ""},
        Case{"SeventeenProperties", WHOLE,
             [](Datafile &d) { set_properties(d.objects[BUTTON], 17); },
             problem_at(3, "has more than 16 properties")},
        Case{"PropertyAfterTheLastObject", PLAIN,
             [](Datafile &d) { d.trailer = d.objects[0].properties[0]; },
             "stenvarda.dat goes on after its last object"}),
    [](const ::testing::TestParamInfo<Case> &info) { return std::string(info.param.name); });

} // namespace

namespace {

// For tests that lay out the file themselves. GoogleTest builds a new fixture for each test, so
// each gets its own directory.
class AssetFile : public ::testing::Test {
  protected:
    // Expects a refusal and hands back its reason as a string of its own, so a later check cannot
    // alter it. The expectation is non-fatal because the fatal kind needs a function returning
    // void.
    static std::string refused() {
        EXPECT_EQ(check_asset_file(), 0);
        return asset_problem;
    }
    AssetDirectory directory;
};

// Each compressed layout starts with literal bytes: the whole file with "ALL.", each object of
// the per-object layout with its bitmap header.
TEST_F(AssetFile, BytesFlippedInCompressedDataAreCaught) {
    std::string whole = read_file(DATAFILE_WHOLE);
    // Bytes 0 to 3 are the packfile magic and byte 4 holds the first flags of the compressed
    // stream, so the literals begin at 5. The assertion makes sure the flip below hits the
    // datafile's own magic.
    ASSERT_EQ(whole.substr(5, 4), "ALL.");
    whole[5] ^= 0x01;
    write_file(ASSET_FILE_NAME, whole);
    EXPECT_EQ(refused(), "stenvarda.dat is not a datafile");

    Datafile per_object = parse_datafile(datafile_body(DATAFILE_PER_OBJECT));
    std::string &packed = per_object.objects[0].data;
    // A set flag bit marks a literal, and the lowest bits come first. With both set, packed[1] and
    // packed[2] are the two bytes of the depth; otherwise the flip would land in a back reference
    // and cause some other damage.
    ASSERT_EQ(packed[0] & 0x03, 0x03) << "the depth is not stored as two literal bytes";
    ASSERT_EQ(packed[2], 8);
    // The low byte of the depth goes from 8 to 9. The object still expands to its full length, so
    // the bitmap header is where it must be caught.
    packed[2] ^= 0x01;
    write_asset_file(per_object, false);
    EXPECT_EQ(refused(), "stenvarda.dat: object 0 should be an 8-bit bitmap, not 9-bit");
}

// The library's loader crashes on a file that ends early, so every shorter copy must be refused.
TEST_F(AssetFile, EveryShorterCopyIsRefused) {
    for (const char *path : FORM_PATHS) {
        SCOPED_TRACE(path);
        const std::string whole = read_file(path);
        // Every cut through the first objects' headers, then cuts all through the file.
        std::vector<size_t> cuts;
        for (size_t length = 0; length < 64; length++) {
            cuts.push_back(length);
        }
        // Steps of a 200th of the file give about 200 cuts whatever its size. The file must be at
        // least 200 bytes long, or the step would be 0 and the loop would not end.
        for (size_t length = 64; length < whole.size(); length += whole.size() / 200) {
            cuts.push_back(length);
        }
        // The last eight lengths stop one short of the whole, since the full copy is a good file
        // and would be accepted.
        for (size_t length = whole.size() - 8; length < whole.size(); length++) {
            cuts.push_back(length);
        }
        for (size_t length : cuts) {
            write_file(ASSET_FILE_NAME, whole.substr(0, length));
            // Fatal, so the first accepted cut ends the test and its length is the one printed.
            ASSERT_EQ(check_asset_file(), 0) << "cut after " << length << " of " << whole.size();
        }
    }
}

TEST_F(AssetFile, ShorterCopiesNameTheObjectTheyEndIn) {
    const Datafile plain = parse_datafile(datafile_body(DATAFILE_PLAIN));
    const std::string body = body_of(plain);
    // Where object 7 begins, with its name, in the file with its 4 bytes of packfile magic.
    size_t object_7 = 4 + 8;
    for (int i = 0; i < 7; i++) {
        for (const std::string &property : plain.objects[i].properties) {
            // Each property string includes its own marker, type and length, so its size is what
            // it takes up in the file.
            object_7 += property.size();
        }
        // The 12 bytes are the type, the stored size and the expanded size that stand before the
        // data.
        object_7 += 12 + plain.objects[i].data.size();
    }
    // Cuts on a boundary and inside an object read differently. At 10 the object count itself is
    // cut, at 12 the header is complete with no object after it, and object_7 falls exactly
    // between objects 6 and 7, so seven are counted. Two bytes past 12, object 0 has begun and is
    // named. The last cut lacks a single byte of object 29.
    const struct {
        size_t length;
        const char *report;
    } cuts[] = {
        {0, "stenvarda.dat is not a datafile"},
        {4, "stenvarda.dat is not a datafile"},
        {10, "stenvarda.dat is not a datafile"},
        {12, "stenvarda.dat announces 30 objects but ends after 0"},
        {14, "stenvarda.dat ends inside object 0"},
        {object_7, "stenvarda.dat announces 30 objects but ends after 7"},
        {object_7 + 6, "stenvarda.dat ends inside object 7"},
        {object_7 + 40, "stenvarda.dat ends inside object 7"},
        {object_7 + 2000, "stenvarda.dat ends inside object 7"},
        {4 + body.size() - 1, "stenvarda.dat ends inside object 29"},
    };
    const std::string whole = big_endian(F_NOPACK_MAGIC, 4) + body;
    for (const auto &cut : cuts) {
        write_file(ASSET_FILE_NAME, whole.substr(0, cut.length));
        EXPECT_EQ(refused(), cut.report) << "cut after " << cut.length;
    }
}

// A file renamed onto the asset file between the check and the load is never loaded.
TEST_F(AssetFile, TheLoaderGetsTheBytesThatWereChecked) {
    Datafile spoilt = parse_datafile(datafile_body(DATAFILE_PLAIN));
    spoilt.objects[ASSET_PALETTE] = spoilt.objects[1];
    write_asset_file(spoilt, false);
    // write_asset_file writes under the asset file's name, so the spoilt copy is moved aside
    // before the good file takes that name.
    ASSERT_EQ(std::rename(ASSET_FILE_NAME, "spoilt.dat"), 0);

    write_file(ASSET_FILE_NAME, read_file(DATAFILE_PLAIN));
    ASSERT_EQ(check_asset_file(), 1) << asset_problem;
    // The rename replaces the good file that has just been checked, so a loader that opened the
    // path again would read the spoilt one.
    ASSERT_EQ(std::rename("spoilt.dat", ASSET_FILE_NAME), 0);
    DATAFILE *loaded = load_checked_asset_file();
    ASSERT_NE(loaded, nullptr);
    // In the file now on disk this object is a bitmap, so finding a palette shows that the checked
    // bytes were loaded.
    EXPECT_EQ(loaded[ASSET_PALETTE].type, DAT_PALETTE);
    EXPECT_EQ(loaded[ASSET_PALETTE].size, PAL_SIZE * static_cast<long>(sizeof(RGB)));
    unload_datafile(loaded);
    // The spoilt file is still in place under the asset name, and the refusal below depends on
    // that.
    EXPECT_EQ(load_checked_asset_file(), nullptr) << "the checked copy is loaded once";

    // The other way round: a refused file stays refused when a good one takes its place.
    EXPECT_EQ(refused(), "stenvarda.dat: object 15 should be a palette");
    write_file(ASSET_FILE_NAME, read_file(DATAFILE_PLAIN));
    // Nothing has checked the good file, so there is no checked copy to load even though the path
    // now holds valid data.
    EXPECT_EQ(load_checked_asset_file(), nullptr);
}

// None of these may hang or reach the loader.
TEST_F(AssetFile, WhatIsNoDatafileIsRefused) {
    const std::string not_loaded = "Couldn't load the asset file stenvarda.dat";
    // The fixture's directory starts without an asset file, so this is the missing-file case and
    // has to run before anything is created.
    EXPECT_EQ(refused(), not_loaded);

    // A link to nowhere has a name in the directory but cannot be opened, and gives the same
    // report as no file.
    ASSERT_EQ(symlink("nowhere.dat", ASSET_FILE_NAME), 0);
    EXPECT_EQ(refused(), not_loaded);
    // Each kind of entry is removed before the next is made, because mkdir and mkfifo fail on a
    // name that exists.
    std::remove(ASSET_FILE_NAME);

    ASSERT_EQ(mkdir(ASSET_FILE_NAME, 0755), 0);
    EXPECT_EQ(refused(), "stenvarda.dat is not a regular file");
    rmdir(ASSET_FILE_NAME);

    // Opening a FIFO for reading normally blocks until a writer appears, and there is none here,
    // so a check that simply opened it would hang.
    ASSERT_EQ(mkfifo(ASSET_FILE_NAME, 0644), 0);
    EXPECT_EQ(refused(), "stenvarda.dat is not a regular file");
    std::remove(ASSET_FILE_NAME);

    write_file(ASSET_FILE_NAME, "");
    EXPECT_EQ(refused(), "stenvarda.dat is not a datafile");

    // Sparse: nothing of it is read.
    ASSERT_EQ(truncate(ASSET_FILE_NAME, (64 << 20) + 1), 0);
    // The limit is 64 << 20 = 67108864 bytes and the file is one byte longer.
    EXPECT_EQ(refused(), "stenvarda.dat is larger than 67108864 bytes");

    // A fixed seed gives the same junk on each run, so a failure can be repeated.
    std::mt19937 random(11);
    // 50 << 20 is 52428800 bytes, below the size limit, so the junk has to be refused for its
    // contents.
    std::string junk(50 << 20, '\0');
    for (char &c : junk) {
        c = static_cast<char>(random());
    }
    write_file(ASSET_FILE_NAME, junk);
    EXPECT_EQ(refused(), "stenvarda.dat is not a datafile");

    // The same junk where the first object should begin.
    junk.replace(0, 12,
                 big_endian(F_NOPACK_MAGIC, 4) + big_endian(DAT_MAGIC, 4) +
                     big_endian(ASSET_COUNT, 4));
    // The packfile magic, datafile magic and object count fill bytes 0 to 11, so this is the type
    // of object 0. It is neither a property marker nor a bitmap, and must be reported although the
    // size fields after it are random.
    junk.replace(12, 4, big_endian(DAT_ID('x', 'y', 'z', 'w'), 4));
    write_file(ASSET_FILE_NAME, junk);
    EXPECT_EQ(refused(), "stenvarda.dat: object 0 should be a bitmap");
}

} // namespace
