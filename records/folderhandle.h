// SPDX-FileCopyrightText: 2026 The Quizzolo authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QString>
#include <memory>
#include <sys/stat.h>

namespace records {

// An open record folder. Every file step goes through the folder's own
// descriptor (openat, renameat, unlinkat), so a folder renamed or swapped
// meanwhile is never written through a stale path. In a folder that another
// user can write, no name is followed as a link: any name there may have
// been put by another pupil. Failing steps throw QuizError naming the file
// and the system's reason.
class FolderHandle
{
public:
    // Opens the folder (ending with a separator).
    explicit FolderHandle(const QString &path);
    ~FolderHandle();
    FolderHandle(const FolderHandle &) = delete;
    FolderHandle &operator=(const FolderHandle &) = delete;

    const QString &path() const { return m_path; }
    QString pathOf(const QString &name) const { return m_path + name; }
    // Another user may write here (group or others may, or it is not ours).
    bool shared() const { return m_shared; }
    bool setgid() const { return m_setgid; }
    int fd() const { return m_fd; }

    // What stands at the name, not followed; false when nothing does.
    bool look(const QString &name, struct stat *st) const;

    // The file's first `limit` bytes. Anything but a regular file (a FIFO, a
    // device, a folder, and in a shared folder a link) is refused without
    // blocking.
    QByteArray readHead(const QString &name, qint64 limit) const;
    // Opens an existing regular file for reading or writing; the caller
    // closes it.
    int openExisting(const QString &name, int access) const;
    // Creates a missing file empty; an existing one is left as it is.
    void createIfMissing(const QString &name) const;
    // A new file written whole and flushed to the disk. Created exclusively:
    // whatever stood at the name (a leftover, a planted link) is removed
    // first, never written through. It takes the mode and group of the
    // regular file at `like`, if any, else what shareNew gives. Removed again if any step fails.
    void writeNew(const QString &name, const QByteArray &bytes, const QString &like) const;
    void rename(const QString &from, const QString &to) const;
    void remove(const QString &name) const;
    // Renames and removals reach the disk.
    void sync() const;

    [[noreturn]] void fail(const QString &what, const QString &name, int error) const;
    [[noreturn]] void fail(const QString &what, const QString &name, const QString &reason) const;

    // A file this store made in a shared folder: readable by the others, and
    // in a setgid folder writable by the group.
    void shareNew(int fd) const;

private:
    QString m_path;
    int m_fd = -1;
    bool m_shared = false;
    bool m_setgid = false;
};

// Opens a folder, step by step from the root, following a symbolic link
// only where no one but root or the folder's owner could have put it (see
// trustedLink); -1 with errno and, in `why`, the reason in words.
int openFolder(const QString &path, QString *why = nullptr);
// One step of that walk: the folder `part` inside the open folder fd, whose
// path is `shown` (ending with a separator).
int openSubfolder(int fd, const QByteArray &part, const QString &shown, QString *why = nullptr);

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
