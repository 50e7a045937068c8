#include "assets.h"

#include <cstdint>
#include <cstdio>

#include "asset_table.h"
#include "fatal.h"

DATAFILE *assets = nullptr;
char asset_problem[ASSET_PROBLEM_SIZE] = "";

static int datafile_type(int kind) {
    return kind == ASSET_KIND_PALETTE ? DAT_PALETTE : DAT_BITMAP;
}

static const char *kind_name(int kind) {
    return kind == ASSET_KIND_PALETTE ? "palette" : "bitmap";
}

int check_assets() {
    // Entries are only looked at up to the terminator, so a short file is never read past its end.
    for (int index = 0; index < ASSET_COUNT; index++) {
        const AssetSpec &expected = ASSET_TABLE[index];
        const DATAFILE &object = assets[index];
        if (object.type == DAT_END) {
            std::snprintf(asset_problem, sizeof asset_problem,
                          "%s has only %d objects: object %d should be a %s", ASSET_FILE_NAME,
                          index, index, kind_name(expected.kind));
            return 0;
        }
        if (object.type != datafile_type(expected.kind)) {
            std::snprintf(asset_problem, sizeof asset_problem, "%s: object %d should be a %s",
                          ASSET_FILE_NAME, index, kind_name(expected.kind));
            return 0;
        }
        if (expected.kind != ASSET_KIND_BITMAP) {
            continue;
        }
        // A smaller bitmap would leave part of a screen undrawn or be read outside its pixels.
        const BITMAP *bitmap = static_cast<const BITMAP *>(object.dat);
        if (bitmap->w < expected.width || bitmap->h < expected.height) {
            std::snprintf(asset_problem, sizeof asset_problem,
                          "%s: object %d should be a bitmap of at least %d x %d pixels",
                          ASSET_FILE_NAME, index, expected.width, expected.height);
            return 0;
        }
    }
    return 1;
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

static int skip_bytes(PACKFILE *file, long count) {
    char scratch[4096];
    while (count > 0) {
        const long part = count < static_cast<long>(sizeof scratch) ? count : sizeof scratch;
        if (pack_fread(scratch, part, file) != part) {
            return 0;
        }
        count -= part;
    }
    return 1;
}

// Every object the header announces, with its properties, must be there in full.
static int objects_complete(PACKFILE *file) {
    long magic = 0;
    long count = 0;
    if (!read_field(file, &magic) || magic != DAT_MAGIC || !read_field(file, &count) || count < 0) {
        return 0;
    }
    for (long found = 0; found < count;) {
        long type = 0;
        long size = 0;
        long unused = 0;
        if (!read_field(file, &type)) {
            return 0;
        }
        if (type == DAT_PROPERTY) {
            // property type, then the length of its text
            if (!read_field(file, &unused) || !read_field(file, &size)) {
                return 0;
            }
        } else {
            // bytes stored, then bytes once expanded
            if (!read_field(file, &size) || !read_field(file, &unused)) {
                return 0;
            }
            found++;
        }
        if (size < 0 || !skip_bytes(file, size)) {
            return 0;
        }
    }
    return 1;
}

int asset_file_complete() {
    PACKFILE *file = pack_fopen(ASSET_FILE_NAME, F_READ_PACKED);
    if (file == nullptr) {
        return 0;
    }
    const int complete = objects_complete(file);
    pack_fclose(file);
    return complete;
}

// The library's loader crashes on a file that ends early, so it only gets files walked first.
void load_assets() {
    if (asset_file_complete()) {
        assets = load_datafile(ASSET_FILE_NAME);
    }
    if (assets == nullptr) {
        char message[ASSET_PROBLEM_SIZE];
        std::snprintf(message, sizeof message, "Couldn't load the asset file %s", ASSET_FILE_NAME);
        die_in_text_mode(message);
    }
    if (!check_assets()) {
        die_in_text_mode(asset_problem);
    }
}

BITMAP *asset_bitmap(int index) {
    return static_cast<BITMAP *>(assets[index].dat);
}

RGB *asset_palette() {
    return static_cast<RGB *>(assets[ASSET_PALETTE].dat);
}
