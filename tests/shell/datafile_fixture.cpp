/*
 * Takes a built datafile apart into objects that a test can damage and writes the result back as
 * the game's asset file. datafile_body unpacks the file, parse_datafile splits the body, and
 * write_asset_file joins the pieces again, plain or compressed as a whole. The numbers are written
 * back as they stand, so counts and sizes may contradict the data. An AssetDirectory must exist
 * first: it sets up the library and moves the process to a scratch directory, where the asset file
 * is written.
 */
#include "datafile_fixture.h"

#include <allegro.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "shell/asset_table.h"

namespace fs = std::filesystem;

// Keeps the low bytes only, so negative values come out in two's complement: -32 in two bytes is
// 0xff 0xe0.
std::string big_endian(int64_t value, int bytes) {
    std::string text;
    for (int shift = (bytes - 1) * 8; shift >= 0; shift -= 8) {
        text += static_cast<char>((value >> shift) & 0xff);
    }
    return text;
}

// Reverses big_endian for sizes 2 and 4 and restores the sign: 0xff 0xe0 gives -32. Reading past
// the end throws, because at() checks each index.
int32_t field_at(const std::string &bytes, size_t at, int size) {
    uint32_t value = 0;
    for (int i = 0; i < size; i++) {
        // Without the cast a byte above 0x7f could be sign-extended and overwrite the higher bits.
        value = value << 8 | static_cast<unsigned char>(bytes.at(at + i));
    }
    return size == 2 ? static_cast<int16_t>(value) : static_cast<int32_t>(value);
}

std::string read_file(const char *path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

void write_file(const char *path, const std::string &bytes) {
    std::FILE *file = std::fopen(path, "wb");
    // An empty string is fine: zero bytes written equals the zero asked for.
    if (file == nullptr || std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size()) {
        throw std::runtime_error(std::string("cannot write ") + path);
    }
    std::fclose(file);
}

std::string datafile_body(const char *path) {
    // This mode reads both kinds of file, so the caller gets the same body whether or not the file
    // was compressed as a whole.
    PACKFILE *file = pack_fopen(path, F_READ_PACKED);
    if (file == nullptr) {
        throw std::runtime_error(std::string("cannot open ") + path);
    }
    std::string body;
    char part[4096];
    for (long got; (got = pack_fread(part, sizeof part, file)) > 0;) {
        body.append(part, got);
    }
    pack_fclose(file);
    return body;
}

// Meant for a sound datafile, since it follows the count and sizes it finds. Properties come
// before the object they belong to.
Datafile parse_datafile(const std::string &body) {
    if (field_at(body, 0, 4) != DAT_MAGIC) {
        throw std::runtime_error("not a datafile");
    }
    Datafile datafile{field_at(body, 4, 4), {}, {}};
    size_t at = 8;
    for (int found = 0; found < datafile.count; found++) {
        DatafileObject object{};
        while (field_at(body, at, 4) == DAT_PROPERTY) {
            // Two ids and a length take 12 bytes, then comes the text: a five-letter name makes
            // 17.
            const size_t length = 12 + field_at(body, at + 8, 4);
            object.properties.push_back(body.substr(at, length));
            at += length;
        }
        object.type = field_at(body, at, 4);
        object.stored = field_at(body, at + 4, 4);
        object.expanded = field_at(body, at + 8, 4);
        // Kept as stored, so the data of a compressed object stays packed.
        object.data = body.substr(at + 12, object.stored);
        at += 12 + object.stored;
        datafile.objects.push_back(object);
    }
    datafile.trailer = body.substr(at);
    return datafile;
}

// Nothing is recomputed here; a damaged count or size reaches the file only because of that.
static void append_body(const Datafile &datafile, std::string &body) {
    body += big_endian(DAT_MAGIC, 4);
    body += big_endian(datafile.count, 4);
    for (const DatafileObject &object : datafile.objects) {
        for (const std::string &property : object.properties) {
            body += property;
        }
        body += big_endian(object.type, 4);
        body += big_endian(object.stored, 4);
        body += big_endian(object.expanded, 4);
        body += object.data;
    }
    body += datafile.trailer;
}

std::string body_of(const Datafile &datafile) {
    std::string body;
    append_body(datafile, body);
    return body;
}

// Literal bytes only: each flags byte announces eight of them (allegro4-doc, packfile.txt). The
// library's own packer searches for repeats and takes a hundred times longer.
static void pack_as_literals(const std::string &body, std::string &packed) {
    packed += big_endian(F_PACK_MAGIC, 4);
    for (size_t at = 0; at < body.size(); at += 8) {
        const size_t length = std::min<size_t>(8, body.size() - at);
        // Sets one bit for each literal that follows: 0xff for a full group of eight, 0x07 for a
        // last group of three.
        packed += static_cast<char>((1 << length) - 1);
        packed.append(body, at, length);
    }
}

void write_asset_file(const Datafile &datafile, bool compress_whole) {
    // Thousands of copies pass through here; the buffers keep their memory from one to the next.
    static std::string body;
    static std::string file;
    body.clear();
    append_body(datafile, body);
    file.clear();
    if (compress_whole) {
        pack_as_literals(body, file);
    } else {
        file += big_endian(F_NOPACK_MAGIC, 4);
        file += body;
    }
    write_file(ASSET_FILE_NAME, file);
}

DatafileObject bitmap_object(int width, int height) {
    const std::string data = big_endian(8, 2) + big_endian(width, 2) + big_endian(height, 2) +
                             std::string(static_cast<size_t>(width) * height, '\x05');
    // Six header bytes plus one byte per pixel, so 32 x 32 gives 1030.
    const auto size = static_cast<int32_t>(data.size());
    return {{}, DAT_BITMAP, size, size, data};
}

AssetDirectory::AssetDirectory() {
    // A static local, so the library is set up once however many directories are made.
    static const int installed = install_allegro(SYSTEM_NONE, &errno, std::atexit);
    if (installed != 0) {
        throw std::runtime_error("cannot set up the library");
    }
    set_color_depth(8);
    // Thousands of copies are written: a file system in memory where there is one.
    const fs::path base = fs::is_directory("/dev/shm") ? "/dev/shm" : fs::temp_directory_path();
    std::string name = (base / "stenvarda-assets-XXXXXX").string();
    // mkdtemp writes the real name into the string. The change of directory matters because the
    // asset file is opened by its bare name.
    if (mkdtemp(name.data()) == nullptr || chdir(name.c_str()) != 0) {
        throw std::runtime_error("cannot make a working directory");
    }
    path_ = name;
}

AssetDirectory::~AssetDirectory() {
    if (chdir("/") == 0) {
        // With an error code remove_all reports failure instead of throwing, which a destructor
        // must not do.
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
}
