// Thousands of damaged copies of the built datafile, in each of its layouts, through the check
// and, where the check lets them pass, through the library's loader. A copy must be refused or
// loaded with every object of the asset table; under the sanitizers a crash or a bad read in
// between fails the run. Seeded, so every run makes the same copies.

#include "shell/asset_check.h"

#include <allegro.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <ostream>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "datafile_fixture.h"
#include "play/screen_layout.h"
#include "shell/asset_table.h"

namespace {

// Counts copies that were written, not attempts, so a layout to which some damages do not apply
// still gets its full thousand. With 18 damages taken in turn each comes up 55 or 56 times; where
// two are skipped, the other 16 come up 62 or 63 times.
constexpr int COPIES_PER_LAYOUT = 1000;

using Random = std::mt19937;

// What the check must do with a copy. EITHER leaves the verdict open, but a copy that passes must
// still load with every object of the table, so it is a weaker demand and not an exemption.
// NOT_APPLICABLE means that nothing was made and the turn is to be skipped.
enum Outcome { EITHER, REFUSED, LOADED, NOT_APPLICABLE };

struct Layout {
    // Each layout has its own seed and its own generator, so its copies are the same whether or
    // not the other layouts run.
    unsigned seed;
    const char *name;
    // Kept apart from `name` because GoogleTest accepts only letters and digits here, while `name`
    // has spaces and hyphens.
    const char *test_name;
    const char *path;
    bool compressed_whole;
    bool objects_compressed;
};

const Layout LAYOUTS[] = {
    {20261217, "plain", "Plain", DATAFILE_PLAIN, false, false},
    {20261218, "per-object compressed", "PerObjectCompressed", DATAFILE_PER_OBJECT, false, true},
    {20261219, "whole-file compressed", "WholeFileCompressed", DATAFILE_WHOLE, true, false},
};

// Gives 0 to count - 1. The count must be at least 1, since the distribution needs a lower bound
// that is not above its upper one.
int pick(Random &random, int count) {
    return std::uniform_int_distribution<int>(0, count - 1)(random);
}

template <typename T, size_t N> T pick_from(Random &random, const T (&values)[N]) {
    return values[pick(random, N)];
}

// The mask is 1 to 255 and never 0, so the byte that comes back always differs from the one given.
// Callers that expect REFUSED rely on this: 0x05 with mask 0x01 becomes 0x04, and no mask leaves
// it 0x05.
char flipped(char byte, Random &random) {
    return static_cast<char>(byte ^ (1 + pick(random, 255)));
}

// Sizes and counts around the real value and at the ends of the field.
int32_t edge_value(Random &random, int32_t real) {
    const int64_t values[] = {0,
                              1,
                              -1,
                              INT32_MAX,
                              INT32_MIN,
                              real - 1,
                              real + 1,
                              -real,
                              65536,
                              0x8000,
                              static_cast<int32_t>(random())};
    // The result can equal `real`: when the field holds 1, the fixed value 1 is a possible draw.
    // Callers must therefore look at the field afterwards before they expect a refusal.
    return static_cast<int32_t>(pick_from(random, values));
}

// Mixes object types with the ids that steer a reader, DAT_PROPERTY and DAT_END, one made-up id
// and a random number. It can return the type an object already has, so the caller compares.
int32_t some_type(Random &random) {
    const int32_t types[] = {DAT_BITMAP,
                             DAT_PALETTE,
                             DAT_FILE,
                             DAT_FONT,
                             DAT_SAMPLE,
                             DAT_MIDI,
                             DAT_FLI,
                             DAT_DATA,
                             DAT_PATCH,
                             DAT_RLE_SPRITE,
                             DAT_C_SPRITE,
                             DAT_XC_SPRITE,
                             DAT_ID('i', 'n', 'f', 'o'),
                             DAT_PROPERTY,
                             DAT_END,
                             DAT_ID('Q', 'X', 'Z', 'J'),
                             static_cast<int32_t>(random())};
    return pick_from(random, types);
}

// Needs at least one object. The reference points into the vector, so it goes stale when objects
// are inserted or erased, and two calls can return the same object.
DatafileObject &some_object(Datafile &d, Random &random) {
    return d.objects[pick(random, static_cast<int>(d.objects.size()))];
}

// Each row sets one of the two functions and leaves the other null. The test looks at `to_bytes`
// first: when that is set the copy starts from the bytes of the file, otherwise from the parsed
// datafile, which is then written out again.
struct Damage {
    const char *name;
    // Damages the datafile taken apart, or the bytes of the file when `raw`, and tells what must
    // become of the copy.
    Outcome (*to_datafile)(Datafile &d, Random &random, const Layout &layout);
    Outcome (*to_bytes)(std::string &bytes, Random &random, const Layout &layout);
};

// The lambdas capture nothing, which lets them convert to the plain function pointers of Damage.
// Whatever they need comes in as arguments, and random choices must come from `random`, or the
// runs would no longer repeat.
const Damage DAMAGES[] = {
    {"size field at an edge value",
     [](Datafile &d, Random &random, const Layout &) {
         DatafileObject &object = some_object(d, random);
         int32_t &field = pick(random, 2) == 0 ? object.stored : object.expanded;
         const int32_t before = field;
         field = edge_value(random, field);
         // An unlucky draw leaves the datafile as it was, and then refusing it would be the
         // mistake.
         return field == before ? LOADED : EITHER;
     },
     nullptr},
    {"object count at an edge value",
     [](Datafile &d, Random &random, const Layout &) {
         d.count = edge_value(random, d.count);
         // One more than the real count announces an object that is not there; one less leaves the
         // last object as surplus bytes. Only the true count can pass.
         return d.count == ASSET_COUNT ? LOADED : REFUSED;
     },
     nullptr},
    {"type changed",
     [](Datafile &d, Random &random, const Layout &) {
         DatafileObject &object = some_object(d, random);
         const int32_t before = object.type;
         object.type = some_type(random);
         return object.type == before ? LOADED : REFUSED;
     },
     nullptr},
    {"types of two objects swapped",
     [](Datafile &d, Random &random, const Layout &) {
         DatafileObject &a = some_object(d, random);
         DatafileObject &b = d.objects[ASSET_PALETTE];
         std::swap(a.type, b.type);
         // `a` may be the palette itself, in which case the swap changes nothing and the copy must
         // load. Comparing after the swap is enough, because two types are equal after it exactly
         // when they were equal before.
         return a.type == b.type ? LOADED : REFUSED;
     },
     nullptr},
    {"bitmap depth changed",
     [](Datafile &d, Random &random, const Layout &layout) {
         // The objects with an index below ASSET_PALETTE are taken to be bitmaps. If the table's
         // order changes, this draw and the one for width and height have to change with it.
         DatafileObject &object = d.objects[pick(random, ASSET_PALETTE)];
         // The data of a compressed object is a packed stream, so its first bytes are not the
         // bitmap's header and writing a depth there would damage something else.
         if (layout.objects_compressed) {
             return NOT_APPLICABLE;
         }
         const int depths[] = {0, 1, 4, 9, 15, 16, 24, 32, -32, 32767, -1, pick(random, 65536)};
         const int depth = pick_from(random, depths);
         object.data.replace(0, 2, big_endian(depth, 2));
         // The cast reads the number the way a signed two-byte field holds it. The random draw
         // covers 0 to 65535 and can hit 8, which leaves a sound bitmap, so the verdict follows
         // the value and not the row.
         return static_cast<int16_t>(depth) == 8 ? LOADED : REFUSED;
     },
     nullptr},
    {"bitmap width or height changed",
     [](Datafile &d, Random &random, const Layout &layout) {
         DatafileObject &object = d.objects[pick(random, ASSET_PALETTE)];
         if (layout.objects_compressed) {
             return NOT_APPLICABLE;
         }
         // Gives 2 for the width or 4 for the height; the two bytes before them are the depth.
         const size_t at = 2 + 2 * pick(random, 2);
         const int real = field_at(object.data, at, 2);
         const int values[] = {0,   1,   -1,    real - 1, real + 1,           SCREEN_WIDTH,
                               641, 481, 32767, -32768,   pick(random, 65536)};
         object.data.replace(at, 2, big_endian(pick_from(random, values), 2));
         // Reads the field back instead of comparing the drawn number, because 65535 and -1 are
         // the same two bytes. Other values stay open: a smaller bitmap may still meet the table's
         // minimum.
         return field_at(object.data, at, 2) == real ? LOADED : EITHER;
     },
     nullptr},
    {"palette of another size",
     [](Datafile &d, Random &random, const Layout &layout) {
         DatafileObject &palette = d.objects[ASSET_PALETTE];
         // A palette is 256 colours of four bytes, 1024 in all. That size is left out of the list,
         // which is why every draw must be refused.
         const int sizes[] = {0, 1, 768, 1020, 1023, 1025, 1028, 2048};
         const int size = pick_from(random, sizes);
         if (layout.objects_compressed) {
             // A negative expanded size marks an object as compressed, so the sign has to stay
             // while the announced size changes. The packed data itself is left alone.
             palette.expanded = -size;
         } else {
             palette.data.resize(size, '\0');
             // An uncompressed object has equal stored and expanded sizes. Setting both keeps the
             // file well formed, so that the palette's size is the only thing wrong with it.
             palette.stored = palette.expanded = size;
         }
         return REFUSED;
     },
     nullptr},
    {"object removed",
     [](Datafile &d, Random &random, const Layout &) {
         d.objects.erase(d.objects.begin() + pick(random, static_cast<int>(d.objects.size())));
         // Half of the copies announce one object more than they hold; the others count correctly
         // but are one short of the table. Both must be refused.
         d.count -= pick(random, 2);
         return REFUSED;
     },
     nullptr},
    {"object duplicated",
     [](Datafile &d, Random &random, const Layout &) {
         const int from = pick(random, static_cast<int>(d.objects.size()));
         // The upper bound is one higher than for `from`, so the duplicate can also land behind
         // the last object.
         const int to = pick(random, static_cast<int>(d.objects.size()) + 1);
         d.objects.insert(d.objects.begin() + to, d.objects[from]);
         const bool counted = pick(random, 2) == 0;
         d.count += counted;
         // Uncounted, the extra object pushes the last one past the announced count and leaves
         // surplus bytes. Counted, the file is well formed, and the verdict depends on whether the
         // shifted objects still suit their places in the table.
         return counted ? EITHER : REFUSED;
     },
     nullptr},
    {"objects swapped",
     [](Datafile &d, Random &random, const Layout &) {
         DatafileObject &a = some_object(d, random);
         DatafileObject &b = some_object(d, random);
         std::swap(a, b);
         // Both draws may name the same object, and two bitmaps may each be large enough for the
         // other's place, so a swap can be harmless.
         return EITHER;
     },
     nullptr},
    {"junk appended",
     [](Datafile &d, Random &random, const Layout &) {
         const int length = 1 + pick(random, 64);
         for (int i = 0; i < length; i++) {
             // The trailer belongs to the body, so in the whole-file layout this junk is
             // compressed along with the objects. The row that appends to the file itself puts its
             // junk behind the compressed data instead.
             d.trailer += static_cast<char>(random());
         }
         return REFUSED;
     },
     nullptr},
    {"object appended and counted",
     [](Datafile &d, Random &random, const Layout &) {
         d.objects.push_back(some_object(d, random));
         d.count++;
         // Objects beyond the table are allowed as long as the count includes them.
         return LOADED;
     },
     nullptr},
    {"byte flipped in a property",
     [](Datafile &d, Random &random, const Layout &) {
         // at() throws for an object without properties, so the datafile under test must give each
         // object at least one.
         std::string &property = some_object(d, random).properties.at(0);
         const int at = pick(random, static_cast<int>(property.size()));
         property[at] = flipped(property[at], random);
         // The text is the object's name, which nothing reads.
         return at >= 12 ? LOADED : EITHER;
     },
     nullptr},
    {"byte flipped in an object header",
     [](Datafile &d, Random &random, const Layout &) {
         DatafileObject &object = some_object(d, random);
         // Lays the three fields out as their 12 bytes in the file, so that a flip can hit any
         // byte of any field. Reading them back carries the change into the object, which
         // write_asset_file then writes.
         std::string header = big_endian(object.type, 4) + big_endian(object.stored, 4) +
                              big_endian(object.expanded, 4);
         const int at = pick(random, 12);
         header[at] = flipped(header[at], random);
         object.type = field_at(header, 0, 4);
         object.stored = field_at(header, 4, 4);
         object.expanded = field_at(header, 8, 4);
         return REFUSED;
     },
     nullptr},
    {"byte flipped in object data",
     [](Datafile &d, Random &random, const Layout &layout) {
         const int index = pick(random, ASSET_COUNT);
         std::string &data = d.objects[index].data;
         const int at = pick(random, static_cast<int>(data.size()));
         data[at] = flipped(data[at], random);
         if (layout.objects_compressed || index == ASSET_PALETTE) {
             // A flipped byte in packed data can expand to anything or to nothing usable, and one
             // in the palette can push a colour above 63 or leave it within range.
             return EITHER;
         }
         // Any pixel or sound value serves; a changed header does not: a bitmap's depth, width
         // and height, a sample's bits, frequency and length.
         const int header = ASSET_TABLE[index].kind == ASSET_KIND_SAMPLE ? 8 : 6;
         return at >= header ? LOADED : REFUSED;
     },
     nullptr},
    {"byte flipped anywhere in the file", nullptr,
     [](std::string &bytes, Random &random, const Layout &) {
         const int at = pick(random, static_cast<int>(bytes.size()));
         bytes[at] = flipped(bytes[at], random);
         return EITHER;
     }},
    {"file cut short", nullptr,
     [](std::string &bytes, Random &random, const Layout &) {
         // The new length runs from 0 to one less than the whole, so the file always loses at
         // least one byte and may end up empty.
         bytes.resize(pick(random, static_cast<int>(bytes.size())));
         return REFUSED;
     }},
    {"junk appended to the file", nullptr,
     [](std::string &bytes, Random &random, const Layout &layout) {
         const int length = 1 + pick(random, 64);
         for (int i = 0; i < length; i++) {
             bytes += static_cast<char>(random());
         }
         // A lone flags byte at the end of a compressed file expands to nothing.
         return layout.compressed_whole ? EITHER : REFUSED;
     }},
};

// What the game finds in a loaded copy: every object of the table with its kind and size.
std::string unlike_the_table(const DATAFILE *loaded) {
    for (int index = 0; index < ASSET_COUNT; index++) {
        const AssetSpec &expected = ASSET_TABLE[index];
        const DATAFILE &object = loaded[index];
        const std::string where = "object " + std::to_string(index);
        // Has to come before anything else is read from the object: the terminator ends the array,
        // so going on to the next index would read past it.
        if (object.type == DAT_END) {
            return where + " is missing";
        }
        if (expected.kind == ASSET_KIND_PALETTE) {
            if (object.type != DAT_PALETTE) {
                return where + " is not a palette";
            }
            const RGB *palette = static_cast<const RGB *>(object.dat);
            for (int i = 0; i < PAL_SIZE; i++) {
                // Colour components in the library's palettes have six bits, 0 to 63.
                if (palette[i].r > 63 || palette[i].g > 63 || palette[i].b > 63) {
                    return where + " has a colour above 63";
                }
            }
            continue;
        }
        if (expected.kind == ASSET_KIND_SAMPLE) {
            const SAMPLE *sample = static_cast<const SAMPLE *>(object.dat);
            if (object.type != DAT_SAMPLE) {
                return where + " is not a sample";
            }
            // The game plays 16-bit mono sounds, each under a second.
            if (sample->bits != 16 || sample->stereo != 0 || sample->len == 0 ||
                sample->len >= static_cast<unsigned long>(sample->freq)) {
                return where + " has the wrong format or length";
            }
            continue;
        }
        if (object.type != DAT_BITMAP) {
            return where + " is not a bitmap";
        }
        const BITMAP *bitmap = static_cast<const BITMAP *>(object.dat);
        // The library's function takes a non-const pointer, hence the cast; nothing is written.
        // The table gives the minimum size and the screen the maximum.
        if (bitmap_color_depth(const_cast<BITMAP *>(bitmap)) != 8 || bitmap->w < expected.width ||
            bitmap->h < expected.height || bitmap->w > SCREEN_WIDTH || bitmap->h > SCREEN_HEIGHT) {
            return where + " has the wrong depth or size";
        }
    }
    return "";
}

struct Tally {
    int refused = 0;
    int loaded = 0;
};

void PrintTo(const Layout &layout, std::ostream *out) {
    *out << layout.name;
}

class AssetMutation : public ::testing::TestWithParam<Layout> {};

TEST_P(AssetMutation, EveryDamagedCopyIsRefusedOrLoadsWhatTheGameNeeds) {
    const Layout &layout = GetParam();
    AssetDirectory directory;
    Random random(layout.seed);
    const std::string original = read_file(layout.path);
    // Taken apart once, then copied for each damage, which spares reading and unpacking the file a
    // thousand times.
    const Datafile parsed = parse_datafile(datafile_body(layout.path));
    std::map<std::string, Tally> tallies;
    double slowest_ms = 0;
    std::string slowest;

    // Reused from copy to copy, so that the sanitizers' allocator is not handed megabytes each
    // time.
    Datafile datafile;
    std::string bytes;
    // `tried` moves on even when a damage does not apply. If the row were chosen by `made`, the
    // first skipped row would be chosen again for ever.
    for (int made = 0, tried = 0; made < COPIES_PER_LAYOUT; tried++) {
        const Damage &damage = DAMAGES[tried % std::size(DAMAGES)];
        Outcome expected = EITHER;
        if (damage.to_bytes != nullptr) {
            bytes.assign(original);
            expected = damage.to_bytes(bytes, random, layout);
            write_file(ASSET_FILE_NAME, bytes);
        } else {
            // Assigning the whole datafile also undoes whatever the previous damage did to it.
            datafile = parsed;
            expected = damage.to_datafile(datafile, random, layout);
            if (expected == NOT_APPLICABLE) {
                continue;
            }
            write_asset_file(datafile, layout.compressed_whole);
        }
        made++;
        const std::string what = "copy " + std::to_string(made) + ", " + damage.name;

        // The clock starts after the copy is written, so the time covers the check, the loading,
        // the comparison and the unloading.
        const auto start = std::chrono::steady_clock::now();
        const int usable = check_asset_file();
        std::string fault;
        if (usable) {
            // Reached only after the check has accepted the copy; the loader is not tried on a
            // refused one.
            DATAFILE *loaded = load_checked_asset_file();
            // The fault is kept as a string of its own because the objects it describes are gone
            // once the datafile is unloaded.
            fault = loaded == nullptr ? "the loader gave no datafile" : unlike_the_table(loaded);
            if (loaded != nullptr) {
                unload_datafile(loaded);
            }
        }
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count();
        if (ms > slowest_ms) {
            slowest_ms = ms;
            slowest = what;
        }

        Tally &tally = tallies[damage.name];
        (usable ? tally.loaded : tally.refused)++;
        // Holds for every copy, whatever was expected: a refused one has no fault, and one that
        // passed must have loaded completely.
        EXPECT_EQ(fault, "") << what;
        if (expected == REFUSED) {
            EXPECT_EQ(usable, 0) << what << " was let through";
        }
        if (expected == LOADED) {
            EXPECT_EQ(usable, 1) << what << " was refused: " << asset_problem;
        }
    }

    int refused = 0;
    int loaded = 0;
    for (const auto &[name, tally] : tallies) {
        std::printf("%-36s %5d refused %5d loaded\n", name.c_str(), tally.refused, tally.loaded);
        refused += tally.refused;
        loaded += tally.loaded;
    }
    std::printf("%d damaged copies of the %s layout: %d refused, %d loaded; slowest %.1f ms (%s)\n",
                refused + loaded, layout.name, refused, loaded, slowest_ms, slowest.c_str());
}

INSTANTIATE_TEST_SUITE_P(Layouts, AssetMutation, ::testing::ValuesIn(LAYOUTS),
                         [](const ::testing::TestParamInfo<Layout> &info) {
                             return std::string(info.param.test_name);
                         });

} // namespace
