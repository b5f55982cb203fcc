// SPDX-FileCopyrightText: 2026 The Quizzolo authors
// SPDX-License-Identifier: GPL-3.0-or-later

// Preloaded into a process that stores a record, to give it the disk of a
// harder place than the test machine:
// - LOCKS_NOT_SHARED=1: every flock and fcntl lock is granted at once, as on
//   a network folder whose kernel locks other computers do not see;
// - HOST_NAME: the host name the process sees, as if on another computer;
// - NO_DISK_SIZES=1: statvfs gives no sizes (all block counts 0), as some
//   network and FUSE file systems do;
// - BOOT_ID: the boot id the process reads, as on a computer booted apart
//   (a lab's clones share their machine id, never their boot);
// - OTHER_MACHINE=1: no other process is seen running, as from another
//   computer, whatever the process number;
// - CLOCK_OFFSET_S: this computer's clock is that many seconds ahead (or
//   behind, when negative) of the folder's; file times stay the kernel's;
// - HOLD_GATE: a path; at its first fsync the process makes HOLD_GATE.held
//   and waits, without a timer, until HOLD_GATE.go appears, so that a test
//   holds a store halfway for exactly as long as it needs (HOLD_AT: at
//   that fsync instead of the first; HOLD_IN: a folder, counting only the
//   fsyncs of what is in it, not those of the toolkit's own files);
// - HANG_IN: a folder; every open of it or of a name in it waits, without
//   a timer, until HOLD_GATE.go appears (HOLD_GATE.held made at the first),
//   as on a share whose server has gone away; no fsync is held then;
// - LINKS_REFUSED=1: link() and linkat() fail with EPERM, as on FAT, exFAT
//   and SMB servers without hard links;
// - TIMES_REFUSED=1: futimens() and utimensat() fail with EPERM, as on a
//   share whose file times cannot be set;
// - UNLINK_REFUSED: a file name; removing a file of that name fails with
//   EPERM, as another user's file in a folder with the sticky bit;
// - STEADY_SPEED: the steady (monotonic) clock runs that many times as fast
//   from the first reading, so that a bounded wait of minutes ends in
//   moments; the time of day is left alone.
// - PLANT_AT, PLANT_TARGET, PLANT_KIND: as the process first creates a
//   file named PLANT_AT, a symbolic link (PLANT_KIND=symlink) or a hard
//   link (hardlink) to PLANT_TARGET comes to stand at that name just
//   before: a pupil's name planted in the instant before the file is made.

#include <cerrno>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dlfcn.h>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <sys/inotify.h>
#include <sys/mman.h>
#include <sys/statvfs.h>
#include <sys/time.h>
#include <sys/utsname.h>
#include <unistd.h>

namespace {

template<typename F>
F next(const char *name)
{
    return reinterpret_cast<F>(::dlsym(RTLD_NEXT, name));
}

const char *setting(const char *name)
{
    const char *value = std::getenv(name);
    return value && *value ? value : nullptr;
}

void waitAtGate(const std::string &path);

// At the fsync the test holds: makes GATE.held, then waits for GATE.go.
void holdAtGate(int fd)
{
    static int syncs = 0;
    const char *gate = setting("HOLD_GATE");
    const char *at = setting("HOLD_AT");
    if (!gate || setting("HANG_IN"))
        return;
    if (const char *in = setting("HOLD_IN")) {
        char target[4096];
        const std::string link = "/proc/self/fd/" + std::to_string(fd);
        const ssize_t n = ::readlink(link.c_str(), target, sizeof target - 1);
        if (n <= 0 || std::string(target, size_t(n)).rfind(in, 0) != 0)
            return;
    }
    if (++syncs != (at ? std::atoi(at) : 1))
        return;
    waitAtGate(gate);
}

// Waits for GATE.go: inotify on the gate's folder, the file looked for
// after the watch is in place so that none is missed.
void waitAtGate(const std::string &path)
{
    const std::string folder = path.substr(0, path.rfind('/') + 1);
    const std::string go = path + ".go";
    const int watcher = ::inotify_init1(IN_CLOEXEC);
    ::inotify_add_watch(watcher, folder.c_str(), IN_CREATE | IN_MOVED_TO);
    const int mark = ::creat((path + ".held").c_str(), 0644);
    if (mark >= 0)
        ::close(mark);
    char events[4096];
    while (::access(go.c_str(), F_OK) != 0)
        if (::read(watcher, events, sizeof events) < 0 && errno != EINTR)
            break;
    ::close(watcher);
}

// The whole path an open names, relative to a folder's descriptor or not.
std::string openedPath(int dir, const char *path)
{
    if (!path)
        return {};
    if (path[0] == '/')
        return path;
    char base[4096];
    ssize_t n = -1;
    if (dir == AT_FDCWD) {
        if (::getcwd(base, sizeof base))
            n = ssize_t(std::strlen(base));
    } else {
        n = ::readlink(("/proc/self/fd/" + std::to_string(dir)).c_str(), base, sizeof base - 1);
    }
    return n > 0 ? std::string(base, size_t(n)) + '/' + path : std::string(path);
}

// An open in the hung folder waits as long as the gate stays shut.
void hangIfIn(int dir, const char *path)
{
    const char *hung = setting("HANG_IN");
    const char *gate = setting("HOLD_GATE");
    if (!hung || !gate)
        return;
    std::string folder(hung);
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    const std::string opened = openedPath(dir, path);
    if (opened == folder || opened.rfind(folder + '/', 0) == 0)
        waitAtGate(gate);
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
    holdAtGate(fd);
    return next<int (*)(int)>("fsync")(fd);
}

int fdatasync(int fd)
{
    holdAtGate(fd);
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

// The boot id, read from its file in /proc.
static int bootIdFile(const char *path)
{
    const char *boot = setting("BOOT_ID");
    if (!boot || !path || std::strcmp(path, "/proc/sys/kernel/random/boot_id") != 0)
        return -2;
    const int fd = ::memfd_create("boot_id", MFD_CLOEXEC);
    const std::string text = std::string(boot) + '\n';
    if (fd < 0 || ::write(fd, text.data(), text.size()) != ssize_t(text.size()))
        return -1;
    ::lseek(fd, 0, SEEK_SET);
    return fd;
}

static int openVia(const char *name, const char *path, int flags, va_list args)
{
    const int boot = bootIdFile(path);
    if (boot != -2)
        return boot;
    hangIfIn(AT_FDCWD, path);
    const mode_t mode = (flags & (O_CREAT | O_TMPFILE)) ? va_arg(args, mode_t) : 0;
    return next<int (*)(const char *, int, ...)>(name)(path, flags, mode);
}

int open(const char *path, int flags, ...)
{
    va_list args;
    va_start(args, flags);
    const int fd = openVia("open", path, flags, args);
    va_end(args);
    return fd;
}

int open64(const char *path, int flags, ...)
{
    va_list args;
    va_start(args, flags);
    const int fd = openVia("open64", path, flags, args);
    va_end(args);
    return fd;
}

int kill(pid_t pid, int signal)
{
    if (setting("OTHER_MACHINE") && signal == 0 && pid > 0 && pid != ::getpid()) {
        errno = ESRCH;
        return -1;
    }
    return next<int (*)(pid_t, int)>("kill")(pid, signal);
}

static long clockOffset()
{
    static const long offset = [] {
        const char *value = setting("CLOCK_OFFSET_S");
        return value ? std::atol(value) : 0L;
    }();
    return offset;
}

static long steadySpeed()
{
    static const long speed = [] {
        const char *value = setting("STEADY_SPEED");
        return value ? std::atol(value) : 1L;
    }();
    return speed;
}

int clock_gettime(clockid_t clock, struct timespec *now)
{
    const int result = next<int (*)(clockid_t, struct timespec *)>("clock_gettime")(clock, now);
    if (result == 0 && (clock == CLOCK_REALTIME || clock == CLOCK_REALTIME_COARSE))
        now->tv_sec += clockOffset();
    if (result == 0 && steadySpeed() > 1
        && (clock == CLOCK_MONOTONIC || clock == CLOCK_MONOTONIC_COARSE
            || clock == CLOCK_MONOTONIC_RAW || clock == CLOCK_BOOTTIME)) {
        static long long first = -1;
        const long long ns = now->tv_sec * 1000000000LL + now->tv_nsec;
        if (first < 0)
            first = ns;
        const long long fast = first + (ns - first) * steadySpeed();
        now->tv_sec = time_t(fast / 1000000000LL);
        now->tv_nsec = long(fast % 1000000000LL);
    }
    return result;
}

static bool refused(const char *name)
{
    const char *value = std::getenv(name);
    return value && std::strcmp(value, "1") == 0;
}

int link(const char *from, const char *to)
{
    if (refused("LINKS_REFUSED")) {
        errno = EPERM;
        return -1;
    }
    return next<int (*)(const char *, const char *)>("link")(from, to);
}

int linkat(int fromDir, const char *from, int toDir, const char *to, int flags)
{
    if (refused("LINKS_REFUSED")) {
        errno = EPERM;
        return -1;
    }
    return next<int (*)(int, const char *, int, const char *, int)>("linkat")(fromDir, from, toDir,
                                                                              to, flags);
}

int futimens(int fd, const struct timespec times[2])
{
    if (refused("TIMES_REFUSED")) {
        errno = EPERM;
        return -1;
    }
    return next<int (*)(int, const struct timespec *)>("futimens")(fd, times);
}

int utimensat(int dir, const char *path, const struct timespec times[2], int flags)
{
    if (refused("TIMES_REFUSED")) {
        errno = EPERM;
        return -1;
    }
    return next<int (*)(int, const char *, const struct timespec *, int)>("utimensat")(
            dir, path, times, flags);
}

static bool unlinkRefused(const char *path)
{
    const char *name = setting("UNLINK_REFUSED");
    if (!name || !path)
        return false;
    const char *slash = std::strrchr(path, '/');
    return std::strcmp(slash ? slash + 1 : path, name) == 0;
}

static void plantBeforeMaking(int dir, const char *path)
{
    static bool planted = false;
    const char *name = setting("PLANT_AT");
    const char *target = setting("PLANT_TARGET");
    const char *kind = setting("PLANT_KIND");
    const char *slash = std::strrchr(path, '/');
    if (planted || !name || !target || !kind || std::strcmp(slash ? slash + 1 : path, name) != 0)
        return;
    planted = true;
    const int saved = errno;
    const int made = std::strcmp(kind, "symlink") == 0
            ? ::symlinkat(target, dir, path)
            : next<int (*)(int, const char *, int, const char *, int)>("linkat")(AT_FDCWD, target,
                                                                                 dir, path, 0);
    // A plant that failed would let the test pass for nothing.
    if (made != 0)
        std::abort();
    errno = saved;
}

int unlinkat(int dir, const char *path, int flags)
{
    if (unlinkRefused(path)) {
        errno = EPERM;
        return -1;
    }
    return next<int (*)(int, const char *, int)>("unlinkat")(dir, path, flags);
}

static int openatVia(const char *name, int dir, const char *path, int flags, va_list args)
{
    const mode_t mode = (flags & (O_CREAT | O_TMPFILE)) ? va_arg(args, mode_t) : 0;
    hangIfIn(dir, path);
    if (flags & O_CREAT)
        plantBeforeMaking(dir, path);
    return next<int (*)(int, const char *, int, ...)>(name)(dir, path, flags, mode);
}

int openat(int dir, const char *path, int flags, ...)
{
    va_list args;
    va_start(args, flags);
    const int fd = openatVia("openat", dir, path, flags, args);
    va_end(args);
    return fd;
}

int openat64(int dir, const char *path, int flags, ...)
{
    va_list args;
    va_start(args, flags);
    const int fd = openatVia("openat64", dir, path, flags, args);
    va_end(args);
    return fd;
}

int unlink(const char *path)
{
    if (unlinkRefused(path)) {
        errno = EPERM;
        return -1;
    }
    return next<int (*)(const char *)>("unlink")(path);
}

int gettimeofday(struct timeval *now, void *zone)
{
    const int result = next<int (*)(struct timeval *, void *)>("gettimeofday")(now, zone);
    if (result == 0)
        now->tv_sec += clockOffset();
    return result;
}

time_t time(time_t *out)
{
    const time_t now = next<time_t (*)(time_t *)>("time")(nullptr) + clockOffset();
    if (out)
        *out = now;
    return now;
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
