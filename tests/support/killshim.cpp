// SPDX-FileCopyrightText: 2026 The Quizzolo authors
// SPDX-License-Identifier: GPL-3.0-or-later

// Preloaded into a process that stores a record: counts the calls that
// change files in KILL_DIR (creating opens, writes, syncs, renames, links,
// removals) and kills the process with SIGKILL just before the KILL_AT-th,
// as a power cut would. KILL_COUNT_FILE, if set, receives the count at exit.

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

bool fdInFolder(int fd)
{
    char link[64];
    char target[4096];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t n = ::readlink(link, target, sizeof target - 1);
    if (n <= 0)
        return false;
    target[n] = '\0';
    return inFolder(target);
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

struct Report
{
    ~Report()
    {
        if (const char *file = std::getenv("KILL_COUNT_FILE")) {
            if (FILE *out = std::fopen(file, "w")) {
                std::fprintf(out, "%d\n", calls);
                std::fclose(out);
            }
        }
    }
} report;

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

ssize_t write(int fd, const void *buffer, size_t count)
{
    if (fdInFolder(fd))
        step();
    return next<ssize_t (*)(int, const void *, size_t)>("write")(fd, buffer, count);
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
