// Writes one object of a datafile to standard output, addressed by its position as the game
// addresses it: a bitmap as a binary PGM of palette indices, a palette as 256 x (r, g, b) bytes
// of 0..63. The end-to-end tests build the pictures they expect from it.

#include <allegro.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

int main(int argc, char **argv) {
    if (argc != 3 || install_allegro(SYSTEM_NONE, &errno, std::atexit) != 0) {
        std::fprintf(stderr, "usage: asset_dump <datafile> <position>\n");
        return 2;
    }
    set_color_depth(8);
    DATAFILE *datafile = load_datafile(argv[1]);
    const int position = std::atoi(argv[2]);
    int count = 0;
    while (datafile != nullptr && datafile[count].type != DAT_END) {
        count++;
    }
    if (position < 0 || position >= count) {
        std::fprintf(stderr, "%s has no object %d\n", argv[1], position);
        return 1;
    }
    const DATAFILE &object = datafile[position];
    if (object.type == DAT_PALETTE) {
        const RGB *palette = static_cast<const RGB *>(object.dat);
        for (int i = 0; i < PAL_SIZE; i++) {
            std::printf("%c%c%c", palette[i].r, palette[i].g, palette[i].b);
        }
    } else if (object.type == DAT_BITMAP) {
        BITMAP *bitmap = static_cast<BITMAP *>(object.dat);
        std::printf("P5\n%d %d\n255\n", bitmap->w, bitmap->h);
        for (int y = 0; y < bitmap->h; y++) {
            for (int x = 0; x < bitmap->w; x++) {
                std::putchar(getpixel(bitmap, x, y));
            }
        }
    } else {
        std::fprintf(stderr, "object %d is neither a bitmap nor a palette\n", position);
        return 1;
    }
    unload_datafile(datafile);
    return 0;
}
END_OF_MAIN()
