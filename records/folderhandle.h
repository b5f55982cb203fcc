// SPDX-FileCopyrightText: 2026 The Quizzolo authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <ctime>
#include <memory>
#include <optional>
#include <sys/stat.h>
#include <sys/statvfs.h>

namespace records {

// What a name stood for when it was looked at: whether it is the same file
// as another (device and inode) and whether it is still the same version of
// it (size and both times too, to the nanosecond the disk gives). A store
// that replaced it, or rewrote it in place, changes the version.
struct FileVersion
{
    bool there = false;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified = {};
    timespec changed = {};

    static FileVersion of(const struct stat &st);
    bool sameFile(const FileVersion &other) const;
    bool operator==(const FileVersion &other) const;
};

// Writes the bytes at the offset, whole; 0, or the system's error.
int writeAll(int fd, const QByteArray &bytes, off_t offset = 0);

// A file opened through a FolderHandle, closed when it goes.
class OpenFile
{
public:
    OpenFile() = default;
    explicit OpenFile(int fd) : m_fd(fd) { }
    ~OpenFile();
    OpenFile(OpenFile &&other) noexcept : m_fd(other.m_fd) { other.m_fd = -1; }
    OpenFile &operator=(OpenFile &&other) noexcept;
    OpenFile(const OpenFile &) = delete;
    OpenFile &operator=(const OpenFile &) = delete;

    bool isOpen() const { return m_fd >= 0; }
    // What was opened, not what the name stands for now.
    bool stat(struct stat *st) const;
    FileVersion version() const;
    // Up to `limit` bytes from the start; empty with errno set on failure.
    std::optional<QByteArray> readHead(qint64 limit) const;
    // 0, or the system's error.
    int writeAt(const QByteArray &bytes, off_t offset) const;
    // The whole file becomes these bytes, flushed to the disk: written over
    // the old ones before the rest is cut, so that a kill halfway leaves the
    // new line's start, not an empty file. 0, or the system's error.
    int rewrite(const QByteArray &bytes) const;
    // The server's clock now: the time it gives this file on touching it.
    // On a network folder that is the server's time, not this computer's.
    // -1 where file times cannot be set.
    qint64 touchedAtMs() const;
    // Marked immutable or append-only: nobody may rewrite it.
    bool frozen() const;
    // An exclusive advisory lock, without waiting; 0, or the system's error.
    int tryLock() const;

private:
    int m_fd = -1;
};

// An open record folder: the one gate to the disk for what is in it. Every
// file step goes through the folder's own descriptor (openat, renameat,
// unlinkat), so a folder renamed or swapped meanwhile is never written
// through a stale path. In a folder that another user can write, no name is
// followed as a link: any name there may have been put by another pupil.
// Failing steps throw QuizError naming the file and the system's reason.
class FolderHandle
{
public:
    // Opens the folder (ending with a separator).
    explicit FolderHandle(const QString &path);
    ~FolderHandle();
    FolderHandle(const FolderHandle &) = delete;
    FolderHandle &operator=(const FolderHandle &) = delete;
    // The folder, or nothing with the reason in `why`.
    static std::unique_ptr<FolderHandle> open(const QString &path, QString *why);

    const QString &path() const { return m_path; }
    QString pathOf(const QString &name) const { return m_path + name; }
    // Another user may write here (group or others may, or it is not ours).
    bool shared() const { return m_shared; }
    bool setgid() const { return m_setgid; }
    // The folder itself, as opened.
    const struct stat &self() const { return m_self; }
    // The disk it is on: its kind ("nfs", "ext4", ... or the magic in hex)
    // and, where the kernel names one, its source ("nfs server:/export").
    QString disk() const;
    std::optional<struct statvfs> space() const;
    // Whether this user may reach the name (or "." for the folder) for the
    // access asked (R_OK, W_OK, ...), by the effective ids.
    bool mayAccess(const QString &name, int mode) const;

    // What stands at the name, not followed; false when nothing does.
    bool look(const QString &name, struct stat *st) const;
    FileVersion version(const QString &name) const;
    // What the name leads to, a link followed; false when nothing does.
    bool lookThrough(const QString &name, struct stat *st) const;
    // The names in the folder that begin so.
    QStringList namesStartingWith(const QString &prefix) const;

    // The file's first `limit` bytes. Anything but a regular file (a FIFO, a
    // device, a folder, and in a shared folder a link) is refused without
    // blocking.
    QByteArray readHead(const QString &name, qint64 limit) const;
    // Opens an existing regular file for reading or writing, as readHead
    // refuses what is not one. `noLinks`: never through a link, in any
    // folder.
    OpenFile openExisting(const QString &name, int access, bool noLinks = false) const;
    // Creates a missing file empty; an existing one is left as it is.
    void createIfMissing(const QString &name) const;
    // A new file made exclusively (never through what stands at the name),
    // shared as shareNew says; not open, with errno set, when it could not
    // be made.
    OpenFile createExclusive(const QString &name) const;
    // A new file written whole and flushed to the disk. Created exclusively:
    // whatever stood at the name (a leftover, a planted link) is removed
    // first, never written through. It takes the mode and group of the
    // regular file at `like`, if any, else what shareNew gives. Removed again if any step fails.
    void writeNew(const QString &name, const QByteArray &bytes, const QString &like) const;
    // The file written aside as writeNew does, then renamed over the name;
    // the new file goes again if the rename fails.
    void replace(const QString &name, const QByteArray &bytes) const;
    void rename(const QString &from, const QString &to) const;
    void remove(const QString &name) const;
    // Removes the name if anything stands there, saying nothing of a failure:
    // what a step that failed leaves behind.
    void discard(const QString &name) const noexcept;
    // Removes the name if it is still the version judged: another copy may
    // have replaced it meanwhile. The system's error when it stands and
    // cannot go, else 0.
    int removeIfSame(const QString &name, const FileVersion &judged) const;
    // A second name for a file: 0, or the system's error.
    int link(const QString &from, const QString &to) const;
    // A folder made inside this one for root's preparing, owned by root,
    // with its group and mode: 0 when made, EEXIST when something stands
    // there, the system's error when it cannot be made, or that error
    // negated when it was made but its owner or mode could not be set.
    int makeFolder(const QString &name, gid_t group, mode_t mode) const;
    // A missing file made empty with its owner, group and mode: 0 when
    // made, EEXIST when something stands there, or the system's error.
    int makeFile(const QString &name, gid_t group, mode_t mode) const;
    // Renames and removals reach the disk.
    void sync() const;

    // "<what> il file «<path>»: <reason>", the words of every failing step.
    QString failure(const QString &what, const QString &name, const QString &reason) const;
    [[noreturn]] void fail(const QString &what, const QString &name, int error) const;
    [[noreturn]] void fail(const QString &what, const QString &name, const QString &reason) const;

private:
    FolderHandle() = default;
    // A file this store made in a shared folder: readable by the others, and
    // in a setgid folder writable by the group.
    void shareNew(int fd) const;

    QString m_path;
    int m_fd = -1;
    struct stat m_self = {};
    bool m_shared = false;
    bool m_setgid = false;
};

// Whether a folder opens by the rules of FolderHandle; the reason when not.
bool folderOpens(const QString &path, QString *why = nullptr);

// Makes every missing folder of the path, never through a link a pupil may
// have put in place of one of them. One made inside a setgid folder is
// setgid and group-writable like it, whatever the umask: every pupil of
// the class stores there. Empty, or the reason.
QString makeFolders(const QString &path);

// The disk a path is on, as FolderHandle::disk says; empty when nothing is
// there.
QString diskAt(const QString &path);
// Whether a disk found is the one prepared: the same kind and source, or,
// for a setting that names a kind alone, the same kind.
bool sameDisk(const QString &prepared, const QString &found);

// Where a record file's content is: the name itself; in a folder only the
// player writes, where a link they made there points, as with any program.
struct Place
{
    std::unique_ptr<FolderHandle> elsewhere; // the link's folder, when it is one
    const FolderHandle *folder = nullptr;
    QString name;
};
Place placeOf(const FolderHandle &folder, const QString &name);

// What stands at a name in words, when it is not a regular file; empty for
// a regular file. `shared`: the name is in a folder others write.
QString oddKind(const struct stat &st, bool shared = true);

} // namespace records
