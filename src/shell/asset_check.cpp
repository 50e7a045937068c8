#include "asset_check.h"

#include <allegro.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdint>
#include <cstdio>

#include "asset_read.h"
#include "asset_table.h"
#include "held_file.h"
#include "play/screen_layout.h"

// The datafile format (allegro4-doc, datafile.txt), after the packfile magic that pack_fopen
// takes care of, expanding the whole file if it is compressed:
//   "ALL." | object count | objects
//   object   = property* | type | stored size | expanded size | stored bytes
//   property = "prop" | property type | text length | text
// An expanded size below 0 means the stored bytes are LZSS data that expand to -size bytes.
// All numbers are big-endian, 32 bits, except inside the objects' contents.
//
// The library's loader trusts all of it. What it reads for the two kinds the game uses:
//   bitmap   = depth | width | height (16 bits each) | width x height bytes at depth 8
//   palette  = 256 x (red, green, blue, padding), colours 0..63
//   sample   = bits (16 bits, negative for stereo) | frequency (16 bits) | length (32 bits) |
//              length frames of data
// and it reads an object's contents by its expanded size alone, so a stored size that does not
// match puts it out of step with the rest of the file.

char asset_problem[ASSET_PROBLEM_SIZE] = "";

constexpr int BITMAP_HEADER_BYTES = 6;
constexpr int BITMAP_DEPTH = 8;
constexpr int PALETTE_BYTES = PAL_SIZE * 4;
constexpr int SAMPLE_HEADER_BYTES = 8;
constexpr int COLOUR_MAX = 63;
// The library's own tools write a handful per object; its loader slows to a stall on thousands.
constexpr int PROPERTIES_MAX = 16;

// The copy of the file that the last check approved, until it is loaded.
static int checked_copy = -1;

namespace {

// One object's contents as the loader reads them: the stored bytes as they are, or expanded by
// the library's LZSS decoder.
struct Contents {
    PACKFILE *file;
    int index;
    long size;        // expanded
    long stored_left; // stored bytes not yet read
    bool file_ended;
    PACKFILE *packed; // the stored bytes as a file for the decoder; null when not compressed
    LZSS_UNPACK_DATA *unpack;
};

struct Kind {
    int kind;
    long type;
    const char *name;
    // Reads and checks the contents; `expected` is null past the asset table.
    int (*check)(Contents &contents, const AssetSpec *expected);
};

} // namespace

int refuse_asset_file(const char *format, ...) {
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(asset_problem, sizeof asset_problem, format, arguments);
    va_end(arguments);
    return 0;
}

static int ends_inside(int index) {
    return refuse_asset_file("%s ends inside object %d", ASSET_FILE_NAME, index);
}

static int does_not_expand(int index, long size) {
    return refuse_asset_file("%s: object %d does not expand to the %ld bytes it announces",
                             ASSET_FILE_NAME, index, size);
}

// Reads one big-endian 32-bit field; 0 when the file ends first.
static int read_field(PACKFILE *file, long *value) {
    unsigned char bytes[4];
    if (pack_fread(bytes, 4, file) != 4) {
        return 0;
    }
    *value = static_cast<int32_t>(static_cast<uint32_t>(bytes[0]) << 24 | bytes[1] << 16 |
                                  bytes[2] << 8 | bytes[3]);
    return 1;
}

// The decoder reads the stored bytes through a packfile that ends where the object does.
static int stored_getc(void *userdata) {
    Contents &contents = *static_cast<Contents *>(userdata);
    if (contents.stored_left == 0) {
        return EOF;
    }
    const int c = pack_getc(contents.file);
    if (c == EOF) {
        contents.file_ended = true;
        return EOF;
    }
    contents.stored_left--;
    return c;
}

static long stored_fread(void *p, long n, void *userdata) {
    long got = 0;
    for (int c; got < n && (c = stored_getc(userdata)) != EOF; got++) {
        static_cast<unsigned char *>(p)[got] = static_cast<unsigned char>(c);
    }
    return got;
}

static int stored_feof(void *userdata) {
    const Contents &contents = *static_cast<Contents *>(userdata);
    return contents.stored_left == 0 || contents.file_ended;
}

static int stored_ungetc(int, void *) {
    return EOF;
}
static int stored_putc(int, void *) {
    return EOF;
}
static long stored_fwrite(const void *, long, void *) {
    return 0;
}
static int stored_fseek(void *, int) {
    return -1;
}
static int stored_ferror(void *) {
    return 0;
}
static int stored_fclose(void *) {
    return 0;
}

static const PACKFILE_VTABLE STORED_BYTES = {
    stored_fclose, stored_getc,  stored_ungetc, stored_fread,  stored_putc,
    stored_fwrite, stored_fseek, stored_feof,   stored_ferror,
};

// Reads the next `count` bytes of the contents; reports why when they are not there.
static int take(Contents &contents, unsigned char *bytes, long count) {
    long got = 0;
    if (contents.packed == nullptr) {
        got = pack_fread(bytes, count, contents.file);
        contents.stored_left -= got;
        contents.file_ended = got < count;
    } else {
        got = lzss_read(contents.packed, contents.unpack, static_cast<int>(count), bytes);
    }
    if (got == count) {
        return 1;
    }
    return contents.file_ended ? ends_inside(contents.index)
                               : does_not_expand(contents.index, contents.size);
}

static int skip(Contents &contents, long count) {
    unsigned char scratch[4096];
    while (count > 0) {
        const long part = count < static_cast<long>(sizeof scratch) ? count : sizeof scratch;
        if (!take(contents, scratch, part)) {
            return 0;
        }
        count -= part;
    }
    return 1;
}

static int field_16(const unsigned char *bytes) {
    return static_cast<int16_t>(static_cast<uint16_t>(bytes[0] << 8 | bytes[1]));
}

static int check_bitmap(Contents &contents, const AssetSpec *expected) {
    const int index = contents.index;
    if (contents.size < BITMAP_HEADER_BYTES) {
        return refuse_asset_file("%s: object %d is too short for a bitmap", ASSET_FILE_NAME, index);
    }
    unsigned char header[BITMAP_HEADER_BYTES];
    if (!take(contents, header, sizeof header)) {
        return 0;
    }
    const int depth = field_16(header);
    const int width = field_16(header + 2);
    const int height = field_16(header + 4);
    if (depth != BITMAP_DEPTH) {
        return refuse_asset_file("%s: object %d should be an 8-bit bitmap, not %d-bit",
                                 ASSET_FILE_NAME, index, depth);
    }
    // Anything smaller would leave part of a screen undrawn or be read outside its pixels.
    const int least_width = expected != nullptr ? expected->width : 1;
    const int least_height = expected != nullptr ? expected->height : 1;
    if (width < least_width || height < least_height) {
        return refuse_asset_file("%s: object %d should be a bitmap of at least %d x %d pixels",
                                 ASSET_FILE_NAME, index, least_width, least_height);
    }
    if (width > SCREEN_WIDTH || height > SCREEN_HEIGHT) {
        return refuse_asset_file("%s: object %d should be a bitmap of at most %d x %d pixels",
                                 ASSET_FILE_NAME, index, SCREEN_WIDTH, SCREEN_HEIGHT);
    }
    const long pixels = static_cast<long>(width) * height;
    if (contents.size - BITMAP_HEADER_BYTES != pixels) {
        return refuse_asset_file("%s: object %d has %ld bytes of pixels where %d x %d needs %ld",
                                 ASSET_FILE_NAME, index, contents.size - BITMAP_HEADER_BYTES, width,
                                 height, pixels);
    }
    return skip(contents, pixels);
}

static int check_palette(Contents &contents, const AssetSpec *) {
    if (contents.size != PALETTE_BYTES) {
        return refuse_asset_file("%s: object %d should be a palette of %d bytes, not %ld",
                                 ASSET_FILE_NAME, contents.index, PALETTE_BYTES, contents.size);
    }
    unsigned char colours[PALETTE_BYTES];
    if (!take(contents, colours, sizeof colours)) {
        return 0;
    }
    // The library scales colours through 64-entry tables; the fourth byte is padding.
    for (int i = 0; i < PALETTE_BYTES; i++) {
        if (i % 4 != 3 && colours[i] > COLOUR_MAX) {
            return refuse_asset_file("%s: object %d has a colour above %d", ASSET_FILE_NAME,
                                     contents.index, COLOUR_MAX);
        }
    }
    return 1;
}

// The game's sounds are 16-bit mono at one rate; past the table any sample the library plays
// serves. The length must fit the data, which the loader would read past otherwise.
static int check_sample(Contents &contents, const AssetSpec *expected) {
    const int index = contents.index;
    if (contents.size < SAMPLE_HEADER_BYTES) {
        return refuse_asset_file("%s: object %d is too short for a sample", ASSET_FILE_NAME, index);
    }
    unsigned char header[SAMPLE_HEADER_BYTES];
    if (!take(contents, header, sizeof header)) {
        return 0;
    }
    const int bits = field_16(header);
    const int rate = static_cast<uint16_t>(field_16(header + 2));
    const long length = static_cast<int32_t>(static_cast<uint32_t>(header[4]) << 24 |
                                             header[5] << 16 | header[6] << 8 | header[7]);
    const int depth = bits < 0 ? -bits : bits;
    const bool usable_format = expected != nullptr ? bits == SAMPLE_BITS && rate == SAMPLE_RATE
                                                   : (depth == 8 || depth == 16) && rate > 0;
    if (!usable_format && expected == nullptr) {
        return refuse_asset_file("%s: object %d should be an 8- or 16-bit sample", ASSET_FILE_NAME,
                                 index);
    }
    if (!usable_format) {
        return refuse_asset_file("%s: object %d should be a %d-bit mono sample at %d Hz",
                                 ASSET_FILE_NAME, index, SAMPLE_BITS, SAMPLE_RATE);
    }
    if (length < SAMPLE_FRAMES_MIN || length > SAMPLE_FRAMES_MAX) {
        return refuse_asset_file("%s: object %d should be a sample of %d to %d frames, not %ld",
                                 ASSET_FILE_NAME, index, SAMPLE_FRAMES_MIN, SAMPLE_FRAMES_MAX,
                                 length);
    }
    const long bytes = length * (bits < 0 ? 2 : 1) * (depth / 8);
    if (contents.size - SAMPLE_HEADER_BYTES != bytes) {
        return refuse_asset_file("%s: object %d has %ld bytes of sound where %ld frames need %ld",
                                 ASSET_FILE_NAME, index, contents.size - SAMPLE_HEADER_BYTES,
                                 length, bytes);
    }
    return skip(contents, bytes);
}

// The library's datafile tools add their own info object to the files they write, so a file a
// player has edited with them keeps one past the table; the loader keeps its bytes as they are.
static int check_info(Contents &contents, const AssetSpec *) {
    return skip(contents, contents.size);
}

constexpr int NOT_IN_THE_TABLE = -1;
constexpr long DAT_INFO = DAT_ID('i', 'n', 'f', 'o');

// The kinds the game reads, and the tools' info; the loader would build anything else it meets,
// nested datafiles and fonts included.
static const Kind KINDS[] = {
    {ASSET_KIND_BITMAP, DAT_BITMAP, "bitmap", check_bitmap},
    {ASSET_KIND_PALETTE, DAT_PALETTE, "palette", check_palette},
    {ASSET_KIND_SAMPLE, DAT_SAMPLE, "sample", check_sample},
    {NOT_IN_THE_TABLE, DAT_INFO, "info", check_info},
};

static const AssetSpec *expected_at(int index) {
    return index < ASSET_COUNT ? &ASSET_TABLE[index] : nullptr;
}

// Past the asset table any of these kinds serves.
static const Kind *kind_of(long type, int index) {
    const AssetSpec *expected = expected_at(index);
    for (const Kind &kind : KINDS) {
        if (kind.type == type && (expected == nullptr || expected->kind == kind.kind)) {
            return &kind;
        }
    }
    return nullptr;
}

static const char *expected_kind_name(int index) {
    const AssetSpec *expected = expected_at(index);
    for (const Kind &kind : KINDS) {
        if (expected != nullptr && expected->kind == kind.kind) {
            return kind.name;
        }
    }
    return "bitmap, a palette or a sample";
}

static bool printable_id(long id) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        const int c = (id >> shift) & 0xff;
        if (c < ' ' || c > '~') {
            return false;
        }
    }
    return true;
}

// The loader keeps a property's text as it is, so only its framing matters.
static int check_property(PACKFILE *file, int index) {
    long type = 0;
    long length = 0;
    if (!read_field(file, &type) || !read_field(file, &length)) {
        return ends_inside(index);
    }
    if (!printable_id(type) || length < 0) {
        return refuse_asset_file("%s: object %d has a damaged property", ASSET_FILE_NAME, index);
    }
    Contents text = {file, index, length, length, false, nullptr, nullptr};
    return skip(text, length);
}

static int check_contents(Contents &contents, const Kind &kind) {
    if (contents.packed == nullptr) {
        return kind.check(contents, expected_at(contents.index));
    }
    contents.unpack = create_lzss_unpack_data();
    if (contents.unpack == nullptr) {
        return refuse_asset_file(ASSET_FILE_NOT_LOADED, ASSET_FILE_NAME);
    }
    int usable = kind.check(contents, expected_at(contents.index));
    // The loader stops decoding at the expanded size and takes the next object from there.
    if (usable && contents.stored_left != 0) {
        usable = does_not_expand(contents.index, contents.size);
    }
    free_lzss_unpack_data(contents.unpack);
    return usable;
}

static int check_object(PACKFILE *file, long count, int index) {
    const int first = pack_getc(file);
    if (first == EOF) {
        return refuse_asset_file("%s announces %ld objects but ends after %d", ASSET_FILE_NAME,
                                 count, index);
    }
    pack_ungetc(first, file);
    long type = 0;
    if (!read_field(file, &type)) {
        return ends_inside(index);
    }
    for (int properties = 0; type == DAT_PROPERTY; properties++) {
        if (properties == PROPERTIES_MAX) {
            return refuse_asset_file("%s: object %d has more than %d properties", ASSET_FILE_NAME,
                                     index, PROPERTIES_MAX);
        }
        if (!check_property(file, index)) {
            return 0;
        }
        if (!read_field(file, &type)) {
            return ends_inside(index);
        }
    }
    const Kind *kind = kind_of(type, index);
    if (kind == nullptr) {
        return refuse_asset_file("%s: object %d should be a %s", ASSET_FILE_NAME, index,
                                 expected_kind_name(index));
    }
    long stored = 0;
    long expanded = 0;
    if (!read_field(file, &stored) || !read_field(file, &expanded)) {
        return ends_inside(index);
    }
    if (stored < 0 || (expanded >= 0 && stored != expanded)) {
        return refuse_asset_file("%s: object %d stores %ld bytes but announces %ld",
                                 ASSET_FILE_NAME, index, stored, expanded);
    }
    Contents contents = {file,    index,  expanded < 0 ? -expanded : expanded, stored, false,
                         nullptr, nullptr};
    if (expanded < 0) {
        contents.packed = pack_fopen_vtable(&STORED_BYTES, &contents);
        if (contents.packed == nullptr) {
            return refuse_asset_file(ASSET_FILE_NOT_LOADED, ASSET_FILE_NAME);
        }
    }
    const int usable = check_contents(contents, *kind);
    if (contents.packed != nullptr) {
        pack_fclose(contents.packed);
    }
    return usable;
}

static int check_objects(PACKFILE *file) {
    long magic = 0;
    long count = 0;
    if (!read_field(file, &magic) || magic != DAT_MAGIC || !read_field(file, &count) || count < 0) {
        return refuse_asset_file("%s is not a datafile", ASSET_FILE_NAME);
    }
    if (count < ASSET_COUNT) {
        return refuse_asset_file("%s has only %ld objects: object %ld should be a %s",
                                 ASSET_FILE_NAME, count, count,
                                 expected_kind_name(static_cast<int>(count)));
    }
    for (int index = 0; index < count; index++) {
        if (!check_object(file, count, index)) {
            return 0;
        }
    }
    // The loader stops after the last object, so more means the count or a size is wrong.
    if (pack_getc(file) != EOF) {
        return refuse_asset_file("%s goes on after its last object", ASSET_FILE_NAME);
    }
    return 1;
}

static void drop_checked_copy() {
    if (checked_copy >= 0) {
        close(checked_copy);
        checked_copy = -1;
    }
}

int check_asset_file() {
    drop_checked_copy();
    const int copy = read_asset_file();
    if (copy < 0) {
        return 0;
    }
    char name[HELD_FILE_NAME_SIZE];
    held_file_name(copy, name);
    *allegro_errno = 0;
    PACKFILE *file = pack_fopen(name, F_READ_PACKED);
    int usable = 0;
    if (file == nullptr) {
        // The library reports a file that starts with neither of its packfile magics as EDOM.
        usable = *allegro_errno == EDOM ? refuse_asset_file("%s is not a datafile", ASSET_FILE_NAME)
                                        : refuse_asset_file(ASSET_FILE_NOT_LOADED, ASSET_FILE_NAME);
    } else {
        usable = check_objects(file);
        pack_fclose(file);
    }
    if (usable) {
        checked_copy = copy;
    } else {
        close(copy);
    }
    return usable;
}

DATAFILE *load_checked_asset_file() {
    if (checked_copy < 0) {
        return nullptr;
    }
    char name[HELD_FILE_NAME_SIZE];
    held_file_name(checked_copy, name);
    DATAFILE *loaded = load_datafile(name);
    drop_checked_copy();
    return loaded;
}
