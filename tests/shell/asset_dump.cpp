// Writes one object of a datafile to standard output, addressed by its position as the game
// addresses it: a bitmap as a binary PGM of palette indices, a palette as 256 x (r, g, b) bytes
// of 0..63. The end-to-end tests build the pictures they expect from it.

#include <allegro.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

static int dump(const DATAFILE &object) {
    if (object.type == DAT_PALETTE) {
        const RGB *palette = static_cast<const RGB *>(object.dat);
        for (int i = 0; i < PAL_SIZE; i++) {
            std::printf("%c%c%c", palette[i].r, palette[i].g, palette[i].b);
        }
        return 0;
    }
    if (object.type == DAT_BITMAP) {
        BITMAP *bitmap = static_cast<BITMAP *>(object.dat);
        std::printf("P5\n%d %d\n255\n", bitmap->w, bitmap->h);
        for (int y = 0; y < bitmap->h; y++) {
            for (int x = 0; x < bitmap->w; x++) {
                std::putchar(getpixel(bitmap, x, y));
            }
        }
        return 0;
    }
    std::fprintf(stderr, "the object is neither a bitmap nor a palette\n");
    return 1;
}

int main(int argc, char **argv) {
    if (argc != 3 || install_allegro(SYSTEM_NONE, &errno, std::atexit) != 0) {
        std::fprintf(stderr, "usage: asset_dump <datafile> <position>\n");
        return 2;
    }
    set_color_depth(8);
    DATAFILE *datafile = load_datafile(argv[1]);
    if (datafile == nullptr) {
        std::fprintf(stderr, "cannot load %s\n", argv[1]);
        return 1;
    }
    const int position = std::atoi(argv[2]);
    int count = 0;
    while (datafile[count].type != DAT_END) {
        count++;
    }
    int status = 1;
    if (position < 0 || position >= count) {
        std::fprintf(stderr, "%s has no object %d\n", argv[1], position);
    } else {
        status = dump(datafile[position]);
    }
    unload_datafile(datafile);
    return status;
}
END_OF_MAIN()
