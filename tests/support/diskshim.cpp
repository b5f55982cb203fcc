// SPDX-FileCopyrightText: 2026 The Quizzolo authors
// SPDX-License-Identifier: GPL-3.0-or-later

// Preloaded into a process that stores a record, to give it the disk of a
// harder place than the test machine:
// - SLOW_FSYNC_MS: every fsync and fdatasync takes that much longer (a slow
//   or busy disk);
// - LOCKS_NOT_SHARED=1: every flock and fcntl lock is granted at once, as on
//   a network folder whose kernel locks other computers do not see;
// - HOST_NAME: the host name the process sees, as if on another computer;
// - NO_DISK_SIZES=1: statvfs gives no sizes (all block counts 0), as some
//   network and FUSE file systems do.

#include <cerrno>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/statvfs.h>
#include <sys/utsname.h>
#include <unistd.h>

namespace {

template<typename F>
F next(const char *name)
{
    return reinterpret_cast<F>(::dlsym(RTLD_NEXT, name));
}

void slowDown()
{
    static const long ms = [] {
        const char *value = std::getenv("SLOW_FSYNC_MS");
        return value ? std::atol(value) : 0L;
    }();
    if (ms <= 0)
        return;
    timespec left{ms / 1000, (ms % 1000) * 1000000L};
    while (::nanosleep(&left, &left) != 0 && errno == EINTR) { }
}

bool locksNotShared()
{
    static const bool notShared = [] {
        const char *value = std::getenv("LOCKS_NOT_SHARED");
        return value && std::strcmp(value, "1") == 0;
    }();
    return notShared;
}

bool noDiskSizes()
{
    static const bool none = [] {
        const char *value = std::getenv("NO_DISK_SIZES");
        return value && std::strcmp(value, "1") == 0;
    }();
    return none;
}

// The real statvfs (or fstatvfs, or their 64-bit forms), with the sizes
// dropped when asked.
template<typename Where, typename Stat>
int statvfsVia(const char *name, Where where, Stat *disk)
{
    const int result = next<int (*)(Where, Stat *)>(name)(where, disk);
    if (result == 0 && noDiskSizes()) {
        disk->f_blocks = disk->f_bfree = disk->f_bavail = 0;
        disk->f_files = disk->f_ffree = disk->f_favail = 0;
    }
    return result;
}

const char *hostName()
{
    static const char *name = std::getenv("HOST_NAME");
    return name;
}

bool isLockCommand(int cmd)
{
    return cmd == F_SETLK || cmd == F_SETLKW || cmd == F_OFD_SETLK || cmd == F_OFD_SETLKW;
}

int fcntlVia(const char *name, int fd, int cmd, va_list args)
{
    void *arg = va_arg(args, void *);
    if (locksNotShared() && isLockCommand(cmd))
        return 0;
    return next<int (*)(int, int, ...)>(name)(fd, cmd, arg);
}

} // namespace

extern "C" {

int fsync(int fd)
{
    slowDown();
    return next<int (*)(int)>("fsync")(fd);
}

int fdatasync(int fd)
{
    slowDown();
    return next<int (*)(int)>("fdatasync")(fd);
}

int flock(int fd, int operation)
{
    if (locksNotShared())
        return 0;
    return next<int (*)(int, int)>("flock")(fd, operation);
}

int fcntl(int fd, int cmd, ...)
{
    va_list args;
    va_start(args, cmd);
    const int result = fcntlVia("fcntl", fd, cmd, args);
    va_end(args);
    return result;
}

int fcntl64(int fd, int cmd, ...)
{
    va_list args;
    va_start(args, cmd);
    const int result = fcntlVia("fcntl64", fd, cmd, args);
    va_end(args);
    return result;
}

int statvfs(const char *path, struct statvfs *disk)
{
    return statvfsVia("statvfs", path, disk);
}

int statvfs64(const char *path, struct statvfs64 *disk)
{
    return statvfsVia("statvfs64", path, disk);
}

int fstatvfs(int fd, struct statvfs *disk)
{
    return statvfsVia("fstatvfs", fd, disk);
}

int fstatvfs64(int fd, struct statvfs64 *disk)
{
    return statvfsVia("fstatvfs64", fd, disk);
}

int uname(struct utsname *name)
{
    const int result = next<int (*)(struct utsname *)>("uname")(name);
    if (result == 0 && hostName()) {
        std::strncpy(name->nodename, hostName(), sizeof name->nodename - 1);
        name->nodename[sizeof name->nodename - 1] = '\0';
    }
    return result;
}

int gethostname(char *name, size_t length)
{
    if (!hostName())
        return next<int (*)(char *, size_t)>("gethostname")(name, length);
    if (std::strlen(hostName()) >= length) {
        errno = ENAMETOOLONG;
        return -1;
    }
    std::strcpy(name, hostName());
    return 0;
}

} // extern "C"
