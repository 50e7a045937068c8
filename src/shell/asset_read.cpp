#include "asset_read.h"

#include <allegro.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

#include "asset_check.h"
#include "asset_table.h"

// The game's own datafile is a quarter of a megabyte; a whole set of screen-sized pictures is a
// few megabytes.
constexpr long ASSET_FILE_MAX = 64L << 20;

constexpr unsigned int COPY_SEALS = F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_WRITE | F_SEAL_SEAL;

// Reads up to `limit` bytes, fewer only where the file ends.
static long read_up_to(int fd, char *bytes, long limit) {
    long got = 0;
    while (got < limit) {
        const ssize_t part = read(fd, bytes + got, limit - got);
        if (part < 0 && errno == EINTR) {
            continue;
        }
        if (part <= 0) {
            break;
        }
        got += part;
    }
    return got;
}

static bool write_all(int fd, const char *bytes, long count) {
    long written = 0;
    while (written < count) {
        const ssize_t part = write(fd, bytes + written, count - written);
        if (part < 0 && errno == EINTR) {
            continue;
        }
        if (part <= 0) {
            return false;
        }
        written += part;
    }
    return true;
}

// The library opens a datafile only after one of its two packfile magics, so junk is refused
// before the rest of it is read.
static bool starts_as_packfile(const char *bytes, long count) {
    if (count < 4) {
        return true;
    }
    const uint32_t magic = static_cast<uint32_t>(static_cast<unsigned char>(bytes[0])) << 24 |
                           static_cast<unsigned char>(bytes[1]) << 16 |
                           static_cast<unsigned char>(bytes[2]) << 8 |
                           static_cast<unsigned char>(bytes[3]);
    return magic == F_PACK_MAGIC || magic == F_NOPACK_MAGIC;
}

// Copies the file into `copy`; 0, with asset_problem set, when its size and contents disagree.
// A sysfs file or one that changes while it is read is refused so: the library's loader would
// wait for ever on the bytes it was promised.
static int copy_whole(int fd, long size, int copy) {
    char part[1 << 16];
    long copied = 0;
    // One byte more than the size says, to see a file that goes on past it.
    while (copied <= size) {
        const long wanted = size + 1 - copied;
        const long asked = wanted < static_cast<long>(sizeof part) ? wanted : sizeof part;
        const long got = read_up_to(fd, part, asked);
        const bool ended = got < asked;
        // A file that ends here is judged by its size first, the way a longer one is.
        if (copied == 0 && !ended && !starts_as_packfile(part, got)) {
            return refuse_asset_file("%s is not a datafile", ASSET_FILE_NAME);
        }
        if (!write_all(copy, part, got)) {
            return refuse_asset_file(ASSET_FILE_NOT_LOADED, ASSET_FILE_NAME);
        }
        copied += got;
        if (ended) {
            break;
        }
    }
    if (copied < size) {
        return refuse_asset_file("%s ends after %ld of the %ld bytes its size says",
                                 ASSET_FILE_NAME, copied, size);
    }
    if (copied > size) {
        return refuse_asset_file("%s goes on past the %ld bytes its size says", ASSET_FILE_NAME,
                                 size);
    }
    return 1;
}

static int copy_of(int fd) {
    struct stat status;
    if (fstat(fd, &status) != 0) {
        refuse_asset_file(ASSET_FILE_NOT_LOADED, ASSET_FILE_NAME);
        return -1;
    }
    if (!S_ISREG(status.st_mode)) {
        refuse_asset_file("%s is not a regular file", ASSET_FILE_NAME);
        return -1;
    }
    const long size = status.st_size;
    if (size > ASSET_FILE_MAX) {
        refuse_asset_file("%s is larger than %ld bytes", ASSET_FILE_NAME, ASSET_FILE_MAX);
        return -1;
    }
    const int copy = memfd_create(ASSET_FILE_NAME, MFD_CLOEXEC | MFD_ALLOW_SEALING);
    if (copy < 0) {
        refuse_asset_file(ASSET_FILE_NOT_LOADED, ASSET_FILE_NAME);
        return -1;
    }
    if (!copy_whole(fd, size, copy)) {
        close(copy);
        return -1;
    }
    if (fcntl(copy, F_ADD_SEALS, COPY_SEALS) != 0) {
        refuse_asset_file(ASSET_FILE_NOT_LOADED, ASSET_FILE_NAME);
        close(copy);
        return -1;
    }
    return copy;
}

int read_asset_file() {
    // Not blocking: opening a named pipe would wait for a writer.
    const int fd = open(ASSET_FILE_NAME, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        refuse_asset_file(ASSET_FILE_NOT_LOADED, ASSET_FILE_NAME);
        return -1;
    }
    const int copy = copy_of(fd);
    close(fd);
    return copy;
}
