// Draws the desktop icon, the king's piece, as a PNG of the given size with a transparent ground,
// or, for a .cpp output, as the XPM the game gives its window.

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include <allegro.h>
#include <stb_image_write.h>

#include "art.h"
#include "palette.h"

namespace {

// Each icon pixel averages this many samples across and down, which smooths the piece's outline.
constexpr int SAMPLES = 4;

// The library's 6-bit palette entries as 8-bit colour, scaled the way its X driver shows them.
int eight_bit(int six_bit) {
    return six_bit * 4 + six_bit / 16;
}

std::vector<unsigned char> downsample(BITMAP *drawn, const PALETTE palette, int size) {
    std::vector<unsigned char> rgba(static_cast<size_t>(size) * size * 4);
    for (int y = 0; y < size; y++) {
        for (int x = 0; x < size; x++) {
            int red = 0, green = 0, blue = 0, covered = 0;
            for (int j = 0; j < SAMPLES; j++) {
                for (int i = 0; i < SAMPLES; i++) {
                    int index = getpixel(drawn, x * SAMPLES + i, y * SAMPLES + j);
                    if (index == COLOUR_MASK)
                        continue;
                    red += eight_bit(palette[index].r);
                    green += eight_bit(palette[index].g);
                    blue += eight_bit(palette[index].b);
                    covered++;
                }
            }
            unsigned char *out = &rgba[(static_cast<size_t>(y) * size + x) * 4];
            if (covered > 0) {
                out[0] = static_cast<unsigned char>((red + covered / 2) / covered);
                out[1] = static_cast<unsigned char>((green + covered / 2) / covered);
                out[2] = static_cast<unsigned char>((blue + covered / 2) / covered);
            }
            constexpr int ALL = SAMPLES * SAMPLES;
            out[3] = static_cast<unsigned char>((covered * 255 + ALL / 2) / ALL);
        }
    }
    return rgba;
}

// Two characters a pixel from these name up to 4096 colours, more than a small icon holds.
const char XPM_CHARACTERS[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789+-";
constexpr int XPM_BASE = sizeof XPM_CHARACTERS - 1;
// XPM knows only opaque and clear: a pixel at least half covered is drawn.
constexpr int XPM_OPAQUE = 128;

std::string xpm_name(int number) {
    return {XPM_CHARACTERS[number / XPM_BASE], XPM_CHARACTERS[number % XPM_BASE]};
}

bool write_xpm(const char *path, const std::vector<unsigned char> &rgba, int size) {
    std::map<unsigned, int> colours;
    std::vector<std::string> rows(size);
    for (int y = 0; y < size; y++) {
        for (int x = 0; x < size; x++) {
            const unsigned char *p = &rgba[(static_cast<size_t>(y) * size + x) * 4];
            if (p[3] < XPM_OPAQUE) {
                rows[y] += "  ";
                continue;
            }
            const unsigned rgb = p[0] << 16 | p[1] << 8 | p[2];
            const auto found = colours.emplace(rgb, static_cast<int>(colours.size()) + 1).first;
            rows[y] += xpm_name(found->second);
        }
    }
    std::FILE *out = std::fopen(path, "w");
    if (!out) {
        return false;
    }
    std::fprintf(out,
                 "// Drawn by make_icon from the king's piece.\n#include \"window_icon.h\"\n\n");
    std::fprintf(out, "const char *const WINDOW_ICON_XPM[] = {\n\"%d %d %zu 2\",\n", size, size,
                 colours.size() + 1);
    std::fprintf(out, "\"   c None\",\n");
    for (const auto &[rgb, number] : colours) {
        std::fprintf(out, "\"%s c #%06X\",\n", xpm_name(number).c_str(), rgb);
    }
    for (const std::string &row : rows) {
        std::fprintf(out, "\"%s\",\n", row.c_str());
    }
    std::fprintf(out, "};\n");
    return std::fclose(out) == 0;
}

bool ends_with(const char *text, const char *end) {
    const size_t length = std::strlen(text);
    const size_t end_length = std::strlen(end);
    return length >= end_length && std::strcmp(text + length - end_length, end) == 0;
}

} // namespace

int main(int argc, char **argv) {
    int size = argc == 3 ? std::atoi(argv[1]) : 0;
    if (size <= 0) {
        std::fprintf(stderr, "usage: %s <size in pixels> <output.png>\n", argv[0]);
        return 1;
    }
    PALETTE palette;
    if (!start_art(palette)) {
        return 1;
    }
    BITMAP *drawn = create_bitmap_ex(8, size * SAMPLES, size * SAMPLES);
    if (!drawn) {
        std::fprintf(stderr, "cannot create a %d pixel bitmap\n", size * SAMPLES);
        return 1;
    }
    draw_king(drawn);
    std::vector<unsigned char> rgba = downsample(drawn, palette, size);
    destroy_bitmap(drawn);
    if (ends_with(argv[2], ".cpp")) {
        if (!write_xpm(argv[2], rgba, size)) {
            std::fprintf(stderr, "cannot write %s\n", argv[2]);
            return 1;
        }
        return 0;
    }
    if (!stbi_write_png(argv[2], size, size, 4, rgba.data(), size * 4)) {
        std::fprintf(stderr, "cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
END_OF_MAIN()
