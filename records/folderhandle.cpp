// SPDX-FileCopyrightText: 2026 The Quizzolo authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "records/folderhandle.h"

#include "core/errors.h"
#include "records/recordfolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/sysmacros.h>
#include <sys/vfs.h>
#include <unistd.h>

namespace records {

// Works on files relative to an open folder descriptor, so that renaming the folder or putting
// another at its path does not redirect later calls. openFolder walks a path one component at a
// time, and both ways of making a FolderHandle go through it and note whether the folder is shared
// and setgid. Those flags then decide whether links are refused and which permissions new files
// get. Replacing a file runs through writeNew and rename, while sync() is a separate step for the
// folder itself. Failures are thrown as QuizError by some methods and returned as errno or an
// empty result by others.
QString oddKind(const struct stat &st, bool shared)
{
    if (S_ISREG(st.st_mode))
        return QString();
    if (S_ISLNK(st.st_mode))
        return shared
                ? QCoreApplication::translate("FolderHandle",
                                              "è un collegamento simbolico, che in una cartella "
                                              "condivisa non si segue")
                : QCoreApplication::translate("FolderHandle",
                                              "è un collegamento simbolico, che per il blocco del "
                                              "record non si segue");
    if (S_ISDIR(st.st_mode))
        return QCoreApplication::translate("FolderHandle", "è una cartella, non un file normale");
    if (S_ISFIFO(st.st_mode))
        return QCoreApplication::translate("FolderHandle",
                                           "è una FIFO (pipe con nome), non un file normale");
    if (S_ISSOCK(st.st_mode))
        return QCoreApplication::translate("FolderHandle", "è un socket, non un file normale");
    if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode))
        return QCoreApplication::translate("FolderHandle", "è un dispositivo, non un file normale");
    return QCoreApplication::translate("FolderHandle", "non è un file normale");
}

namespace {

// Whether a link may be followed: one in a folder only root or the folder's
// owner can write, or one they made. Anyone else's may have been put in
// place of a folder by a pupil.
bool trustedLink(const struct stat &folder, const struct stat &link)
{
    // In a folder of mode 0755 each link passes; in one of 0775 only a link owned by root or by
    // the folder's owner does.
    return !(folder.st_mode & (S_IWGRP | S_IWOTH)) || link.st_uid == 0
            || link.st_uid == folder.st_uid;
}

// One step of a walk from the root: the folder `part` inside the open
// folder fd, whose path is `shown` (ending with a separator). -1 with errno
// and the reason in `why`.
int openSubfolder(int fd, const QByteArray &part, const QString &shown, QString *why)
{
    // O_NOFOLLOW makes a link fail here first, so that it can be examined before it is followed.
    int next = ::openat(fd, part.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    // Kept because the checks below may overwrite errno; the else branch puts it back when the
    // failure had nothing to do with a link.
    const int error = errno;
    struct stat above, link;
    if (next < 0 && ::fstatat(fd, part.constData(), &link, AT_SYMLINK_NOFOLLOW) == 0
        && S_ISLNK(link.st_mode) && ::fstat(fd, &above) == 0) {
        if (!trustedLink(above, link)) {
            if (why)
                *why = QCoreApplication::translate(
                               "FolderHandle",
                               "«%1» è un collegamento simbolico in «%2», una cartella in "
                               "cui scrivono altri utenti: non si segue")
                               .arg(shortened(shown + QFile::decodeName(part)), shortened(shown));
            errno = ELOOP;
            return -1;
        }
        // The link passed the check, so the same name is opened again, this time following it.
        next = ::openat(fd, part.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    } else {
        errno = error;
    }
    // A reason already written, such as the refused link, is more precise than the errno text and
    // stays.
    if (next < 0 && why && why->isEmpty())
        *why = qt_error_string(errno);
    return next;
}

// Opens a folder, step by step from the root, following a symbolic link
// only where no one but root or the folder's owner could have put it.
int openFolder(const QString &path, QString *why)
{
    const QByteArray native = QFile::encodeName(path);
    int fd = ::open(native.startsWith('/') ? "/" : ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    QString walked = native.startsWith('/') ? QStringLiteral("/") : QString();
    for (const QByteArray &part : native.split('/')) {
        if (fd < 0)
            break;
        // Empty parts come from leading, doubled or trailing slashes: "/srv//q/" opens srv and
        // then q.
        if (part.isEmpty() || part == ".")
            continue;
        const int next = openSubfolder(fd, part, walked, why);
        // Saved across close(), which may change errno, because the code after the loop and the
        // callers read it.
        const int error = errno;
        ::close(fd);
        errno = error;
        fd = next;
        walked += QFile::decodeName(part) + u'/';
    }
    if (fd < 0 && why && why->isEmpty())
        *why = qt_error_string(errno);
    return fd;
}

QString diskKind(const struct statfs &disk)
{
    // The width and sign of f_type differ between platforms; cut to 32 bits, a value such as
    // 0xFF534D42 matches even where it was sign-extended.
    switch (quint32(disk.f_type)) {
    case 0xEF53:
        return QStringLiteral("ext4");
    case 0x01021994:
        return QStringLiteral("tmpfs");
    case 0x858458F6:
        return QStringLiteral("ramfs");
    case 0x6969:
        return QStringLiteral("nfs");
    case 0xFF534D42:
        return QStringLiteral("cifs");
    case 0xFE534D42:
        return QStringLiteral("smb2");
    case 0x517B:
        return QStringLiteral("smb");
    case 0x65735546:
        return QStringLiteral("fuse");
    case 0x4D44:
        return QStringLiteral("vfat");
    case 0x2011BAB0:
        return QStringLiteral("exfat");
    case 0x5346544E:
        return QStringLiteral("ntfs");
    case 0x9123683E:
        return QStringLiteral("btrfs");
    case 0x58465342:
        return QStringLiteral("xfs");
    case 0x794C7630:
        return QStringLiteral("overlay");
    case 0x47504653:
        return QStringLiteral("gpfs");
    case 0x0BD00BD0:
        return QStringLiteral("lustre");
    case 0x73717368:
        return QStringLiteral("squashfs");
    case 0xF2F52010:
        return QStringLiteral("f2fs");
    case 0x2FC12FC1:
        return QStringLiteral("zfs");
    }
    // An unlisted type still gets a stable text that can be compared: 0x1234 gives "0x1234".
    return QStringLiteral("0x%1").arg(quint32(disk.f_type), 0, 16);
}

// What the kernel mounted on the device: "kind source" (the share's server
// and export, the disk's device), or the kind alone where it names none.
QString diskIdentity(const struct statfs &disk, dev_t device)
{
    const QString kind = diskKind(disk);
    QFile mounts(QStringLiteral("/proc/self/mountinfo"));
    if (!mounts.open(QIODevice::ReadOnly))
        return kind;
    // mountinfo gives each mount's device as major:minor in its third field.
    const QByteArray id
            = QByteArray::number(major(device)) + ':' + QByteArray::number(minor(device));
    for (const QByteArray &line : mounts.readAll().split('\n')) {
        const QList<QByteArray> fields = line.split(' ');
        // Optional fields make the position of the lone dash vary, so the source is counted from
        // it. In "24 1 8:2 / / rw shared:1 - ext4 /dev/sda2 rw" the dash is field 7 and the source
        // field 9, giving "ext4 /dev/sda2".
        const qsizetype dash = fields.indexOf("-");
        if (fields.size() < 3 || fields[2] != id || dash < 0 || dash + 2 >= fields.size())
            continue;
        // The source as the kernel escapes it: never a space.
        const QByteArray source = fields[dash + 2];
        return source.isEmpty() || source == "none" ? kind
                                                    : kind + u' ' + QString::fromUtf8(source);
    }
    // No line carries this device number, so the kind alone has to identify the disk.
    return kind;
}

// Whole milliseconds, the rest dropped: 3 s and 250999999 ns give 3250.
qint64 msOf(const timespec &t)
{
    return qint64(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

// Compares to the nanosecond, so two changes within one millisecond still differ.
bool sameTime(const timespec &a, const timespec &b)
{
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

} // namespace

FileVersion FileVersion::of(const struct stat &st)
{
    return {true, st.st_dev, st.st_ino, st.st_size, st.st_mtim, st.st_ctim};
}

// Device and inode together identify a file whatever its name. Two absent files are not the same
// file here, though operator== calls them equal.
bool FileVersion::sameFile(const FileVersion &other) const
{
    return there && other.there && device == other.device && inode == other.inode;
}

// Equal means the same file, unchanged: a write normally shows in the size or the times, and a
// change of mode or owner in the change time alone.
bool FileVersion::operator==(const FileVersion &other) const
{
    if (!there || !other.there)
        return there == other.there;
    return sameFile(other) && size == other.size && sameTime(modified, other.modified)
            && sameTime(changed, other.changed);
}

// Returns 0 or an errno, and goes on after short writes: if 10 bytes at offset 4 stop after 6, the
// next call writes the last 4 at offset 10.
int writeAll(int fd, const QByteArray &bytes, off_t offset)
{
    for (qsizetype done = 0; done < bytes.size();) {
        const ssize_t n = ::pwrite(fd, bytes.constData() + done, size_t(bytes.size() - done),
                                   offset + off_t(done));
        if (n < 0 && errno == EINTR)
            continue;
        // A write that takes no bytes is turned into EIO, otherwise the loop would never end.
        if (n <= 0)
            return n < 0 ? errno : EIO;
        done += n;
    }
    return 0;
}

OpenFile::~OpenFile()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

// Closes the descriptor held so far and leaves the other object with -1, so each descriptor has
// one owner and is closed once. Self-assignment must change nothing, or the file would be closed
// under its own owner.
OpenFile &OpenFile::operator=(OpenFile &&other) noexcept
{
    if (this != &other) {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = other.m_fd;
        other.m_fd = -1;
    }
    return *this;
}

bool OpenFile::stat(struct stat *st) const
{
    return m_fd >= 0 && ::fstat(m_fd, st) == 0;
}

FileVersion OpenFile::version() const
{
    struct stat st;
    return stat(&st) ? FileVersion::of(st) : FileVersion();
}

// Reads from the start, up to limit bytes, without moving the file position. With a limit of 16
// and a 5-byte file, the second pread returns 0 and the buffer is cut to 5. On a read error the
// result is empty and errno tells why.
std::optional<QByteArray> OpenFile::readHead(qint64 limit) const
{
    QByteArray bytes(limit, Qt::Uninitialized);
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::pread(m_fd, bytes.data() + done, size_t(bytes.size() - done), done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return std::nullopt;
        if (n == 0)
            break;
        done += n;
    }
    bytes.truncate(done);
    return bytes;
}

int OpenFile::writeAt(const QByteArray &bytes, off_t offset) const
{
    return writeAll(m_fd, bytes, offset);
}

// Changes the file in place, keeping its inode and so the locks and links on it. The old tail is
// cut only after the new bytes are in: 3 bytes written over 5 leave 2 for ftruncate to remove.
// Returns 0 or an errno.
int OpenFile::rewrite(const QByteArray &bytes) const
{
    if (const int error = writeAll(m_fd, bytes))
        return error;
    if (::ftruncate(m_fd, bytes.size()) != 0 || ::fsync(m_fd) != 0)
        return errno;
    return 0;
}

// Sets the file's times to now and reads them back, so the result is the time the file system
// recorded, not this process's clock. Gives -1 on failure.
qint64 OpenFile::touchedAtMs() const
{
    struct stat st;
    if (::futimens(m_fd, nullptr) != 0 || ::fstat(m_fd, &st) != 0)
        return -1;
    return msOf(st.st_mtim);
}

// True for a file marked immutable or append-only, which refuses a rewrite whatever its
// permissions. Where the file system has no such flags the ioctl fails and the answer is false.
bool OpenFile::frozen() const
{
    int flags = 0;
    return ::ioctl(m_fd, FS_IOC_GETFLAGS, &flags) == 0
            && (flags & (FS_IMMUTABLE_FL | FS_APPEND_FL));
}

// Never waits: returns 0 with the lock held, or an errno, EWOULDBLOCK when another open of the
// file holds it. The lock goes with the open file, so closing the descriptor releases it.
int OpenFile::tryLock() const
{
    return ::flock(m_fd, LOCK_EX | LOCK_NB) == 0 ? 0 : errno;
}

bool folderOpens(const QString &path, QString *why)
{
    const int fd = openFolder(path, why);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

// statfs supplies the kind and stat the device number; if either fails the text is empty.
QString diskAt(const QString &path)
{
    const QByteArray native = QFile::encodeName(path);
    struct statfs disk;
    struct stat st;
    return ::statfs(native.constData(), &disk) == 0 && ::stat(native.constData(), &st) == 0
            ? diskIdentity(disk, st.st_dev)
            : QString();
}

// A prepared "nfs" accepts a found "nfs srv:/q", while a prepared "nfs srv:/q" accepts only
// exactly that.
bool sameDisk(const QString &prepared, const QString &found)
{
    // A setting written before the share's source was: its kind alone.
    return prepared.contains(u' ') ? prepared == found : prepared == found.section(u' ', 0, 0);
}

// Creates the missing folders of a path from the root down, and returns an empty text on success
// or else the reason. The folders made before a failure stay.
QString makeFolders(const QString &path)
{
    int fd = ::open("/", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    QString walked = QStringLiteral("/");
    QString why;
    for (const QByteArray &part : QFile::encodeName(path).split('/')) {
        if (fd < 0)
            break;
        if (part.isEmpty() || part == ".")
            continue;
        // A name already there is no error at this point; openSubfolder then finds out whether it
        // is a folder that may be entered.
        const bool made = ::mkdirat(fd, part.constData(), 0777) == 0;
        if (!made && errno != EEXIST) {
            why = qt_error_string(errno);
            ::close(fd);
            return why;
        }
        // Read before the descent, while fd is still the parent.
        struct stat above;
        const bool setgid = ::fstat(fd, &above) == 0 && (above.st_mode & S_ISGID);
        const int next = openSubfolder(fd, part, walked, &why);
        ::close(fd);
        fd = next;
        walked += QFile::decodeName(part) + u'/';
        struct stat st;
        // Restores what the umask took away, but only on a folder made just now and owned by this
        // user. Under a 2775 parent with umask 077, a new folder at 2700 becomes 2770.
        if (made && setgid && fd >= 0 && ::fstat(fd, &st) == 0 && st.st_uid == ::geteuid())
            ::fchmod(fd,
                     (st.st_mode & 07777) | S_ISGID | S_IRGRP | S_IXGRP
                             | (above.st_mode & S_IWGRP));
    }
    if (fd < 0)
        return why;
    ::close(fd);
    return QString();
}

// The variant for callers that expect failure: null with the reason in why, where the constructor
// throws.
std::unique_ptr<FolderHandle> FolderHandle::open(const QString &path, QString *why)
{
    std::unique_ptr<FolderHandle> folder(new FolderHandle);
    folder->m_path = path.endsWith(u'/') ? path : path + u'/';
    folder->m_fd = openFolder(folder->m_path, why);
    if (folder->m_fd < 0)
        return nullptr;
    if (::fstat(folder->m_fd, &folder->m_self) == 0) {
        // Shared means that others own the folder or may write in it: one's own folder at 0755 is
        // not, at 0775 it is.
        folder->m_shared = folder->m_self.st_uid != ::geteuid()
                || (folder->m_self.st_mode & (S_IWGRP | S_IWOTH));
        folder->m_setgid = folder->m_self.st_mode & S_ISGID;
    }
    return folder;
}

FolderHandle::FolderHandle(const QString &path) : m_path(path.endsWith(u'/') ? path : path + u'/')
{
    QString why;
    m_fd = openFolder(m_path, &why);
    if (m_fd < 0)
        throw QuizError(QCoreApplication::translate("FolderHandle",
                                                    "Impossibile aprire la cartella «%1»: %2")
                                .arg(shortened(m_path), why));
    if (::fstat(m_fd, &m_self) == 0) {
        m_shared = m_self.st_uid != ::geteuid() || (m_self.st_mode & (S_IWGRP | S_IWOTH));
        m_setgid = m_self.st_mode & S_ISGID;
    }
}

// Asks through the descriptor, so it describes the folder that was opened even if its path now
// leads elsewhere.
QString FolderHandle::disk() const
{
    struct statfs disk;
    return ::fstatfs(m_fd, &disk) == 0 ? diskIdentity(disk, m_self.st_dev) : QString();
}

std::optional<struct statvfs> FolderHandle::space() const
{
    struct statvfs disk;
    if (::fstatvfs(m_fd, &disk) != 0)
        return std::nullopt;
    return disk;
}

// Checks with the effective user and group, the ones that count when a file is really opened.
bool FolderHandle::mayAccess(const QString &name, int mode) const
{
    return ::faccessat(m_fd, QFile::encodeName(name).constData(), mode, AT_EACCESS) == 0;
}

// Does not follow links: a link is judged as itself, whereas lookThrough examines what it points
// to.
FileVersion FolderHandle::version(const QString &name) const
{
    struct stat st;
    return look(name, &st) ? FileVersion::of(st) : FileVersion();
}

bool FolderHandle::lookThrough(const QString &name, struct stat *st) const
{
    return ::fstatat(m_fd, QFile::encodeName(name).constData(), st, 0) == 0;
}

QStringList FolderHandle::namesStartingWith(const QString &prefix) const
{
    QStringList names;
    // closedir closes the descriptor it was given, so it gets a duplicate and m_fd stays open.
    // Both share one read position, hence the rewind, without which a second listing would begin
    // where the first ended.
    const int copy = ::dup(m_fd);
    DIR *dir = copy < 0 ? nullptr : ::fdopendir(copy);
    if (!dir) {
        if (copy >= 0)
            ::close(copy);
        return names;
    }
    ::rewinddir(dir);
    while (const dirent *entry = ::readdir(dir)) {
        const QString name = QFile::decodeName(entry->d_name);
        if (name.startsWith(prefix))
            names << name;
    }
    ::closedir(dir);
    return names;
}

// Succeeds only for the one caller that makes the name; anything already there, even a dangling
// link, makes it fail. The result then holds -1, with errno left for the caller.
OpenFile FolderHandle::createExclusive(const QString &name) const
{
    const int fd = ::openat(m_fd, QFile::encodeName(name).constData(),
                            O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd >= 0)
        shareNew(fd);
    return OpenFile(fd);
}

// Readers find either the old content or the new under the name, never a part: the bytes go to a
// file beside it, which then takes its place. The old file's mode and, where allowed, its group
// carry over.
void FolderHandle::replace(const QString &name, const QByteArray &bytes) const
{
    writeNew(freshName(name), bytes, name);
    try {
        rename(freshName(name), name);
    } catch (const QuizError &) {
        // writeNew cleans up after itself, but a failed rename leaves a complete file that must
        // go.
        discard(freshName(name));
        throw;
    }
}

// Ignores failure and cannot throw, so it can run while another error is being handled.
void FolderHandle::discard(const QString &name) const noexcept
{
    ::unlinkat(m_fd, QFile::encodeName(name).constData(), 0);
}

// Deletes only what the caller judged. It returns 0 also when the file has changed and is left
// alone, or is already gone, so 0 does not prove a removal.
int FolderHandle::removeIfSame(const QString &name, const FileVersion &judged) const
{
    if (version(name) == judged && ::unlinkat(m_fd, QFile::encodeName(name).constData(), 0) != 0
        && errno != ENOENT)
        return errno;
    return 0;
}

// A hard link never replaces an existing name: EEXIST comes back, which lets callers use it to
// claim a name.
int FolderHandle::link(const QString &from, const QString &to) const
{
    return ::linkat(m_fd, QFile::encodeName(from).constData(), m_fd,
                    QFile::encodeName(to).constData(), 0)
                    == 0
            ? 0
            : errno;
}

// The sign tells how far it got: a positive errno means that no folder was made, a negative one
// that it was made but not given its owner, group or mode.
int FolderHandle::makeFolder(const QString &name, gid_t group, mode_t mode) const
{
    const QByteArray native = QFile::encodeName(name);
    // Closed to others until owner and group are right; the wanted mode is set last.
    if (::mkdirat(m_fd, native.constData(), 0700) != 0)
        return errno;
    const int fd
            = ::openat(m_fd, native.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0 || ::fchown(fd, 0, group) != 0 || ::fchmod(fd, mode) != 0) {
        const int error = errno;
        if (fd >= 0)
            ::close(fd);
        return -error;
    }
    ::close(fd);
    return 0;
}

int FolderHandle::makeFile(const QString &name, gid_t group, mode_t mode) const
{
    const int fd = ::openat(m_fd, QFile::encodeName(name).constData(),
                            O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return errno;
    // Owner and group come before the mode, since changing them can clear special mode bits.
    if (::fchown(fd, 0, group) != 0 || ::fchmod(fd, mode) != 0) {
        const int error = errno;
        ::close(fd);
        return error;
    }
    ::close(fd);
    return 0;
}

FolderHandle::~FolderHandle()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

void FolderHandle::fail(const QString &what, const QString &name, int error) const
{
    fail(what, name, qt_error_string(error));
}

QString FolderHandle::failure(const QString &what, const QString &name, const QString &reason) const
{
    return QCoreApplication::translate("FolderHandle", "%1 il file «%2»: %3")
            .arg(what, QDir::toNativeSeparators(pathOf(name)), reason);
}

// Does not return, which callers rely on: what they hold must be closed before the call.
void FolderHandle::fail(const QString &what, const QString &name, const QString &reason) const
{
    throw QuizError(failure(what, name, reason));
}

// Changes nothing in a private folder. In a shared one, a file made 0600 by a umask of 077 becomes
// 0644, or 0664 if the folder is setgid.
void FolderHandle::shareNew(int fd) const
{
    struct stat st;
    if (!m_shared || ::fstat(fd, &st) != 0)
        return;
    // Whoever comes next may be another pupil, whatever this one's umask.
    ::fchmod(fd,
             (st.st_mode & 0777) | S_IRUSR | S_IWUSR | S_IRGRP | S_IROTH
                     | (m_setgid ? S_IWGRP : 0));
}

bool FolderHandle::look(const QString &name, struct stat *st) const
{
    return ::fstatat(m_fd, QFile::encodeName(name).constData(), st, AT_SYMLINK_NOFOLLOW) == 0;
}

// Returns an open regular file or throws. Links are refused in a shared folder, and in a private
// one when the caller asks for it.
OpenFile FolderHandle::openExisting(const QString &name, int access, bool noLinks) const
{
    const bool refuseLinks = m_shared || noLinks;
    const QString what = access == O_RDONLY
            ? QCoreApplication::translate("FolderHandle", "Impossibile leggere")
            : QCoreApplication::translate("FolderHandle", "Impossibile scrivere");
    const QByteArray native = QFile::encodeName(name);
    // Never blocks on a FIFO; what it opened is looked at, not the name.
    const int fd
            = ::openat(m_fd, native.constData(),
                       access | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | (refuseLinks ? O_NOFOLLOW : 0));
    struct stat st;
    if (fd < 0) {
        const int error = errno;
        // A link here, or a socket (which cannot be opened at all): say what
        // it is.
        if (::fstatat(m_fd, native.constData(), &st, refuseLinks ? AT_SYMLINK_NOFOLLOW : 0) == 0
            && !S_ISREG(st.st_mode))
            fail(what, name, oddKind(st));
        fail(what, name, error);
    }
    if (::fstat(fd, &st) != 0) {
        const int error = errno;
        ::close(fd);
        fail(what, name, error);
    }
    // Judged on the open descriptor, so the name cannot come to mean something else between check
    // and use.
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        fail(what, name, oddKind(st));
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return OpenFile(fd);
}

QByteArray FolderHandle::readHead(const QString &name, qint64 limit) const
{
    const OpenFile file = openExisting(name, O_RDONLY);
    const auto bytes = file.readHead(limit);
    if (!bytes)
        fail(QCoreApplication::translate("FolderHandle", "Impossibile leggere"), name, errno);
    return *bytes;
}

// O_EXCL leaves an existing file untouched, and two players starting together both succeed: one
// creates it, the other finds it there.
void FolderHandle::createIfMissing(const QString &name) const
{
    const int fd = ::openat(m_fd, QFile::encodeName(name).constData(),
                            O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) {
        struct stat st;
        // Something already stands there: whether it can be read is the
        // reader's to say.
        if (errno == EEXIST && look(name, &st))
            return;
        fail(QCoreApplication::translate("FolderHandle", "Impossibile creare"), name, errno);
    }
    shareNew(fd);
    ::close(fd);
}

// Makes the file, gives it the permissions of the one named by like, or the folder's sharing rules
// if there is none, and flushes it to disk before returning, so that a later rename does not
// expose unwritten content.
void FolderHandle::writeNew(const QString &name, const QByteArray &bytes, const QString &like) const
{
    const QByteArray native = QFile::encodeName(name);
    const QString what = QCoreApplication::translate("FolderHandle", "Impossibile scrivere");
    // A leftover of the same name would make the exclusive creation below fail.
    if (::unlinkat(m_fd, native.constData(), 0) != 0 && errno != ENOENT)
        fail(what, name, errno);
    const int fd = ::openat(m_fd, native.constData(),
                            O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0)
        fail(what, name, errno);
    // Mode and group go only onto this file, which this store just made.
    struct stat old;
    if (!like.isEmpty() && look(like, &old) && S_ISREG(old.st_mode)) {
        if (::fchown(fd, uid_t(-1), old.st_gid) != 0) {
            // Not a member of that group: the file keeps the folder's.
        }
        ::fchmod(fd, old.st_mode & 0777);
    } else {
        shareNew(fd);
    }
    // A half-written file goes: nothing is left behind.
    const auto abandon = [&](int error, bool open) {
        if (open)
            ::close(fd);
        ::unlinkat(m_fd, native.constData(), 0);
        fail(what, name, error);
    };
    if (const int error = writeAll(fd, bytes))
        abandon(error, true);
    if (::fsync(fd) != 0)
        abandon(errno, true);
    // Some network file systems report a failed write only at close. The descriptor is gone even
    // then, so abandon is told not to close it again.
    if (::close(fd) != 0)
        abandon(errno, false);
}

void FolderHandle::rename(const QString &from, const QString &to) const
{
    if (::renameat(m_fd, QFile::encodeName(from).constData(), m_fd,
                   QFile::encodeName(to).constData())
        != 0)
        fail(QCoreApplication::translate("FolderHandle", "Impossibile sostituire"), to, errno);
}

// A file already missing counts as removed; other failures throw, unlike in discard.
void FolderHandle::remove(const QString &name) const
{
    if (::unlinkat(m_fd, QFile::encodeName(name).constData(), 0) != 0 && errno != ENOENT)
        fail(QCoreApplication::translate("FolderHandle", "Impossibile eliminare"), name, errno);
}

// Makes renames and removals last through a power cut: syncing a file does not save its entry in
// the folder.
void FolderHandle::sync() const
{
    if (::fsync(m_fd) != 0 && errno != EINVAL) // some file systems cannot sync a folder
        throw QuizError(QCoreApplication::translate("FolderHandle",
                                                    "Impossibile aggiornare la cartella «%1»: %2")
                                .arg(QDir::toNativeSeparators(m_path), qt_error_string(errno)));
}

// Finds where a file really lives, so that replacing it changes the link's target and leaves the
// link standing. If n.txt links to /data/q/n.txt, the place is the folder /data/q with the name
// n.txt. Without such a link it borrows the given folder, which must outlive the Place.
Place placeOf(const FolderHandle &folder, const QString &name)
{
    Place place;
    place.folder = &folder;
    place.name = name;
    struct stat st;
    if (folder.shared() || !folder.look(name, &st) || !S_ISLNK(st.st_mode))
        return place;
    const QFileInfo link(folder.pathOf(name));
    QString target = link.canonicalFilePath();
    if (target.isEmpty()) // a link to a file not made yet
        target = link.symLinkTarget();
    const QFileInfo info(target);
    // A link to something that is no file is refused under its own name.
    if (info.exists() && !info.isFile())
        return place;
    // The Place owns this second handle and folder only points to it. Opening it throws if the
    // target's folder cannot be reached.
    place.elsewhere = std::make_unique<FolderHandle>(info.absolutePath());
    place.folder = place.elsewhere.get();
    place.name = info.fileName();
    return place;
}

} // namespace records
