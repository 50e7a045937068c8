/*
 * Hashes its arguments in unsigned arithmetic, where overflow simply wraps, and keeps 16 bits, so
 * the largest result is 65535/65536.
 */
#include "texture.h"

double noise(int x, int y, int seed) {
    unsigned h = static_cast<unsigned>(x) * 374761393u + static_cast<unsigned>(y) * 668265263u +
                 static_cast<unsigned>(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return (h & 0xffffu) / 65536.0;
}
