// Writes the library font's rendering of one text to standard output as a binary PGM: 1 where
// the glyphs set a pixel, 0 elsewhere. The end-to-end tests read the game's text lines with it.

#include <allegro.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

int main(int argc, char **argv) {
    if (argc != 2 || install_allegro(SYSTEM_NONE, &errno, std::atexit) != 0) {
        std::fprintf(stderr, "usage: text_dump <text>\n");
        return 2;
    }
    set_color_depth(8);
    const int width = text_length(font, argv[1]);
    const int height = text_height(font);
    BITMAP *bitmap = create_bitmap(width, height);
    clear_to_color(bitmap, 0);
    textout_ex(bitmap, font, argv[1], 0, 0, 1, 0);
    std::printf("P5\n%d %d\n1\n", width, height);
    for (int y = 0; y < height; y++) {
        for (int x = 0; x < width; x++) {
            std::putchar(getpixel(bitmap, x, y));
        }
    }
    destroy_bitmap(bitmap);
    return 0;
}
END_OF_MAIN()
