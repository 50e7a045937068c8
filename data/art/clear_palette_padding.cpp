// Zeroes the padding byte of every palette entry in an uncompressed, stripped datafile.
// dat copies palettes from image files whose loaders never set that byte, so it would carry
// stack garbage into the file and no two builds would match.

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

uint32_t read_be32(const std::vector<unsigned char> &data, size_t at) {
    return static_cast<uint32_t>(data[at]) << 24 | static_cast<uint32_t>(data[at + 1]) << 16 |
           static_cast<uint32_t>(data[at + 2]) << 8 | static_cast<uint32_t>(data[at + 3]);
}

bool has_tag(const std::vector<unsigned char> &data, size_t at, const char *tag) {
    return at + 4 <= data.size() && std::memcmp(&data[at], tag, 4) == 0;
}

// Walks the objects of the root datafile; false when the file does not have the expected form.
bool clear_padding(std::vector<unsigned char> &data) {
    if (!has_tag(data, 0, "slh.") || !has_tag(data, 4, "ALL.") || data.size() < 12)
        return false;
    uint32_t count = read_be32(data, 8);
    size_t at = 12;
    for (uint32_t i = 0; i < count; i++) {
        if (has_tag(data, at, "prop"))
            return false; // properties are stripped before this step
        if (at + 12 > data.size())
            return false;
        bool palette = has_tag(data, at, "PAL ");
        uint32_t size = read_be32(data, at + 4);
        at += 12;
        if (size > data.size() - at)
            return false;
        if (palette)
            for (size_t entry = at + 3; entry < at + size; entry += 4)
                data[entry] = 0;
        at += size;
    }
    return true;
}

} // namespace

int main(int argc, char **argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <uncompressed datafile>\n", argv[0]);
        return 1;
    }
    std::FILE *file = std::fopen(argv[1], "rb");
    if (!file) {
        std::perror(argv[1]);
        return 1;
    }
    std::vector<unsigned char> data;
    unsigned char buffer[65536];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        data.insert(data.end(), buffer, buffer + got);
    std::fclose(file);
    if (!clear_padding(data)) {
        std::fprintf(stderr, "%s: not an uncompressed, stripped datafile\n", argv[1]);
        return 1;
    }
    file = std::fopen(argv[1], "wb");
    if (!file || std::fwrite(data.data(), 1, data.size(), file) != data.size() ||
        std::fclose(file) != 0) {
        std::fprintf(stderr, "cannot rewrite %s\n", argv[1]);
        return 1;
    }
    return 0;
}
