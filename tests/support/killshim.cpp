// SPDX-FileCopyrightText: 2026 The Quizzolo authors
// SPDX-License-Identifier: GPL-3.0-or-later

// Preloaded into a process that stores a record: counts the calls that
// change files in KILL_DIR (creating opens, writes, syncs, renames, links,
// removals, by name or through the folder's descriptor) and kills the
// process with SIGKILL just before the KILL_AT-th, as a power cut would;
// with KILL_AFTER_RENAME_TO, right after the first rename onto that name in
// KILL_DIR instead.

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <string>
#include <unistd.h>

namespace {

int calls = 0;

const char *folder()
{
    static const char *dir = std::getenv("KILL_DIR");
    return dir;
}

bool inFolder(const char *path)
{
    const char *dir = folder();
    return dir && path && std::strncmp(path, dir, std::strlen(dir)) == 0;
}

// What the descriptor stands for, as a path; empty when unknown.
std::string pathOf(int fd)
{
    char link[64];
    char target[4096];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t n = ::readlink(link, target, sizeof target - 1);
    return n > 0 ? std::string(target, size_t(n)) : std::string();
}

bool fdInFolder(int fd)
{
    const std::string path = pathOf(fd);
    return !path.empty() && inFolder(path.c_str());
}

void step()
{
    static const int killAt = [] {
        const char *at = std::getenv("KILL_AT");
        return at ? std::atoi(at) : 0;
    }();
    if (++calls == killAt)
        ::kill(::getpid(), SIGKILL);
}

template<typename F>
F next(const char *name)
{
    return reinterpret_cast<F>(::dlsym(RTLD_NEXT, name));
}

} // namespace

extern "C" {

// Creating a file is a step; the real open(64) does the rest.
static int openCounted(const char *name, const char *path, int flags, va_list args)
{
    const mode_t mode = (flags & (O_CREAT | O_TMPFILE)) ? va_arg(args, mode_t) : 0;
    if ((flags & O_CREAT) && inFolder(path))
        step();
    return next<int (*)(const char *, int, ...)>(name)(path, flags, mode);
}

int open(const char *path, int flags, ...)
{
    va_list args;
    va_start(args, flags);
    const int fd = openCounted("open", path, flags, args);
    va_end(args);
    return fd;
}

int open64(const char *path, int flags, ...)
{
    va_list args;
    va_start(args, flags);
    const int fd = openCounted("open64", path, flags, args);
    va_end(args);
    return fd;
}

// A name relative to a descriptor: in the folder when the descriptor is.
bool atInFolder(int dirfd, const char *path)
{
    if (!path || path[0] == '/' || dirfd == AT_FDCWD)
        return inFolder(path);
    const std::string folder = pathOf(dirfd);
    return !folder.empty() && inFolder((folder + '/' + path).c_str());
}

static int openatCounted(const char *name, int dirfd, const char *path, int flags, va_list args)
{
    const mode_t mode = (flags & (O_CREAT | O_TMPFILE)) ? va_arg(args, mode_t) : 0;
    if ((flags & O_CREAT) && atInFolder(dirfd, path))
        step();
    return next<int (*)(int, const char *, int, ...)>(name)(dirfd, path, flags, mode);
}

int openat(int dirfd, const char *path, int flags, ...)
{
    va_list args;
    va_start(args, flags);
    const int fd = openatCounted("openat", dirfd, path, flags, args);
    va_end(args);
    return fd;
}

int openat64(int dirfd, const char *path, int flags, ...)
{
    va_list args;
    va_start(args, flags);
    const int fd = openatCounted("openat64", dirfd, path, flags, args);
    va_end(args);
    return fd;
}

int renameat(int fromfd, const char *from, int tofd, const char *to)
{
    if (atInFolder(fromfd, from) || atInFolder(tofd, to))
        step();
    const int result = next<int (*)(int, const char *, int, const char *)>("renameat")(fromfd, from,
                                                                                       tofd, to);
    const char *after = std::getenv("KILL_AFTER_RENAME_TO");
    if (result == 0 && after && atInFolder(tofd, to) && std::strcmp(to, after) == 0)
        ::kill(::getpid(), SIGKILL);
    return result;
}

int unlinkat(int dirfd, const char *path, int flags)
{
    if (atInFolder(dirfd, path))
        step();
    return next<int (*)(int, const char *, int)>("unlinkat")(dirfd, path, flags);
}

ssize_t write(int fd, const void *buffer, size_t count)
{
    if (fdInFolder(fd))
        step();
    return next<ssize_t (*)(int, const void *, size_t)>("write")(fd, buffer, count);
}

ssize_t pwrite(int fd, const void *buffer, size_t count, off_t offset)
{
    if (fdInFolder(fd))
        step();
    return next<ssize_t (*)(int, const void *, size_t, off_t)>("pwrite")(fd, buffer, count, offset);
}

int fsync(int fd)
{
    if (fdInFolder(fd))
        step();
    return next<int (*)(int)>("fsync")(fd);
}

int fdatasync(int fd)
{
    if (fdInFolder(fd))
        step();
    return next<int (*)(int)>("fdatasync")(fd);
}

int rename(const char *from, const char *to)
{
    if (inFolder(from) || inFolder(to))
        step();
    return next<int (*)(const char *, const char *)>("rename")(from, to);
}

int link(const char *from, const char *to)
{
    if (inFolder(to))
        step();
    return next<int (*)(const char *, const char *)>("link")(from, to);
}

int unlink(const char *path)
{
    if (inFolder(path))
        step();
    return next<int (*)(const char *)>("unlink")(path);
}

} // extern "C"
