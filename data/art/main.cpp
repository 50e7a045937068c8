// Draws every picture of "stenvarda.dat" and writes each as an 8-bit BMP named after its
// position, and each sound as a WAV, ready for the library's dat tool to pack in that order.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <allegro.h>

#include "art.h"
#include "palette.h"
#include "shell/asset_table.h"
#include "sound/sounds.h"

namespace {

// Every button as its lit image; the normal image follows it in the file.
struct ButtonLabel {
    int lit;
    const char *label;
};

constexpr ButtonLabel BUTTON_LABELS[] = {
    {ASSET_ABOUT_BUTTON_LIT, "About"},
    {ASSET_CONTROLS_BUTTON_LIT, "Controls"},
    {ASSET_HOW_TO_PLAY_BUTTON_LIT, "How to play"},
    {ASSET_RULES_BUTTON_LIT, "Rules"},
    {ASSET_QUIT_BUTTON_LIT, "Quit"},
    {ASSET_PLAY_BUTTON_LIT, "Play"},
    {ASSET_COMPUTER_BUTTON_LIT, "Computer"},
};

// Button indices are matched through the table first, either lit or lit + 1, and the switch
// handles the remaining pictures. An index matched by neither leaves the bitmap undrawn, and the
// library doesn't clear a new bitmap, so a picture added to the asset table needs a case or a
// label here.
void draw_asset(int index, BITMAP *bmp) {
    for (const ButtonLabel &button : BUTTON_LABELS) {
        if (index == button.lit || index == button.lit + 1) {
            draw_button(bmp, button.label, index == button.lit);
            return;
        }
    }
    switch (index) {
    case ASSET_BACKGROUND:
        draw_background(bmp);
        break;
    case ASSET_BROWN_PIECE:
        draw_brown_piece(bmp);
        break;
    case ASSET_PAGE_1_OVERLAY:
        draw_about_page(bmp);
        break;
    case ASSET_PAGE_2_OVERLAY:
        draw_controls_page(bmp);
        break;
    case ASSET_KING:
        draw_king(bmp);
        break;
    case ASSET_PAGE_3_OVERLAY:
        draw_rules_page(bmp);
        break;
    case ASSET_BACKDROP:
        draw_backdrop(bmp);
        break;
    case ASSET_WHITE_PIECE:
        draw_white_piece(bmp);
        break;
    case ASSET_RESULT_BANNER:
        draw_result_banner(bmp);
        break;
    case ASSET_POINTER:
        draw_pointer(bmp);
        break;
    }
}

// dat grabs a palette from any image file; a 16 x 16 swatch of all entries doubles as a preview.
BITMAP *palette_swatch() {
    // Entry i lands at column i % 16 of row i / 16, so entry 37 is at x 5, y 2, and the 256
    // entries fill the square exactly.
    BITMAP *bmp = create_bitmap_ex(8, 16, 16);
    for (int i = 0; i < PAL_SIZE; i++)
        putpixel(bmp, i % 16, i / 16, i);
    return bmp;
}

// Writes the lowest byte first by shifting, so the result doesn't depend on the host's byte order:
// 300 in two bytes comes out as 44, then 1.
void put_little_endian(std::FILE *file, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; i++) {
        std::fputc(static_cast<int>(value >> (8 * i) & 0xff), file);
    }
}

// A plain PCM WAV, 16-bit mono, which dat grabs as a sample.
bool write_wav(const char *path, const std::vector<int16_t> &frames) {
    // Binary mode matters: in text mode some platforms would expand each byte of value 10 and
    // spoil the sizes in the header.
    std::FILE *file = std::fopen(path, "wb");
    if (file == nullptr) {
        return false;
    }
    const uint32_t bytes_per_frame = SAMPLE_BITS / 8;
    const uint32_t data_bytes = static_cast<uint32_t>(frames.size()) * bytes_per_frame;
    std::fputs("RIFF", file);
    // The RIFF size leaves out its own first 8 bytes: 4 for "WAVE", 24 for the format chunk and 8
    // for the data header make 36. With 1000 frames of 2 bytes it is 2036.
    put_little_endian(file, 36 + data_bytes, 4);
    std::fputs("WAVEfmt ", file);
    // Length of the format chunk's body, the six fields that follow: 2 + 2 + 4 + 4 + 2 + 2 bytes.
    put_little_endian(file, 16, 4);
    put_little_endian(file, 1, 2); // PCM
    put_little_endian(file, 1, 2); // mono
    put_little_endian(file, SAMPLE_RATE, 4);
    put_little_endian(file, SAMPLE_RATE * bytes_per_frame, 4);
    put_little_endian(file, bytes_per_frame, 2);
    put_little_endian(file, SAMPLE_BITS, 2);
    std::fputs("data", file);
    put_little_endian(file, data_bytes, 4);
    for (int16_t frame : frames) {
        // Negative frames keep their two's complement bits: -2 becomes 65534, written as 254, 255.
        put_little_endian(file, static_cast<uint16_t>(frame), 2);
    }
    // Closing flushes what is still buffered, so a failure of that last write also makes the
    // result false.
    return std::fclose(file) == 0;
}

} // namespace

int main(int argc, char **argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output directory>\n", argv[0]);
        return 1;
    }
    PALETTE palette;
    if (!start_art(palette)) {
        return 1;
    }
    for (int index = 0; index < ASSET_COUNT; index++) {
        const AssetSpec &expected = ASSET_TABLE[index];
        char path[1024];
        if (expected.kind == ASSET_KIND_SAMPLE) {
            std::snprintf(path, sizeof path, "%s/%02d_sample.wav", argv[1], index);
            if (!write_wav(path, make_sound(index))) {
                std::fprintf(stderr, "cannot write %s\n", path);
                return 1;
            }
            // A sample has no bitmap, so the drawing steps below are skipped.
            continue;
        }
        bool is_palette = expected.kind == ASSET_KIND_PALETTE;
        BITMAP *bmp =
            is_palette ? palette_swatch() : create_bitmap_ex(8, expected.width, expected.height);
        if (!bmp) {
            std::fprintf(stderr, "cannot create the bitmap of asset %d\n", index);
            return 1;
        }
        if (!is_palette)
            draw_asset(index, bmp);
        std::snprintf(path, sizeof path, "%s/%02d_%s.bmp", argv[1], index,
                      is_palette ? "palette" : "bitmap");
        // The palette is saved inside each BMP, since the pixels are only indices into it. Zero
        // means success here, unlike write_wav.
        if (save_bmp(path, bmp, palette) != 0) {
            std::fprintf(stderr, "cannot write %s\n", path);
            return 1;
        }
        destroy_bitmap(bmp);
    }
    return 0;
}
// Allegro needs this after main, as on some platforms it supplies the real entry point.
END_OF_MAIN()
