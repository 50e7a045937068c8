#include "run_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

int take_run_lock() {
    // Opening an existing file changes nothing in it; a link planted in its place is not followed.
    const int fd = open(RUN_LOCK_FILE_NAME, O_RDONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) {
        return 1;
    }
    // Never closed: the lock ends with the process, however it ends.
    if (flock(fd, LOCK_EX | LOCK_NB) == 0) {
        return 1;
    }
    const int held_elsewhere = errno == EWOULDBLOCK;
    close(fd);
    return held_elsewhere ? 0 : 1;
}
