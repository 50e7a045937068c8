#include "asset_read.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>

#include "asset_check.h"
#include "asset_table.h"

// The game's own datafile is a quarter of a megabyte; a whole set of screen-sized pictures is a
// few megabytes.
constexpr long ASSET_FILE_MAX = 64L << 20;

static constexpr unsigned int COPY_SEALS = F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_WRITE | F_SEAL_SEAL;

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

static int sealed_copy(const char *bytes, long size) {
    const int copy = memfd_create(ASSET_FILE_NAME, MFD_CLOEXEC | MFD_ALLOW_SEALING);
    if (copy < 0) {
        return -1;
    }
    long written = 0;
    while (written < size) {
        const ssize_t part = write(copy, bytes + written, size - written);
        if (part < 0 && errno == EINTR) {
            continue;
        }
        if (part <= 0) {
            close(copy);
            return -1;
        }
        written += part;
    }
    if (fcntl(copy, F_ADD_SEALS, COPY_SEALS) != 0) {
        close(copy);
        return -1;
    }
    return copy;
}

// A file whose size and contents disagree, a sysfs file or one that changes while it is read,
// is refused: the library's loader would wait for ever on the bytes it was promised.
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
    // One byte more than the size says, to see a file that goes on past it.
    const std::unique_ptr<char[]> bytes(new char[size + 1]);
    const long got = read_up_to(fd, bytes.get(), size + 1);
    if (got < size) {
        refuse_asset_file("%s ends after %ld of the %ld bytes its size says", ASSET_FILE_NAME, got,
                          size);
        return -1;
    }
    if (got > size) {
        refuse_asset_file("%s goes on past the %ld bytes its size says", ASSET_FILE_NAME, size);
        return -1;
    }
    const int copy = sealed_copy(bytes.get(), size);
    if (copy < 0) {
        refuse_asset_file(ASSET_FILE_NOT_LOADED, ASSET_FILE_NAME);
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
