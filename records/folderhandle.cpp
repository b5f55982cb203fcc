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
#include <fcntl.h>
#include <unistd.h>

namespace records {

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
    return !(folder.st_mode & (S_IWGRP | S_IWOTH)) || link.st_uid == 0
            || link.st_uid == folder.st_uid;
}

} // namespace

int openSubfolder(int fd, const QByteArray &part, const QString &shown, QString *why)
{
    int next = ::openat(fd, part.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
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
        next = ::openat(fd, part.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    } else {
        errno = error;
    }
    if (next < 0 && why && why->isEmpty())
        *why = qt_error_string(errno);
    return next;
}

int openFolder(const QString &path, QString *why)
{
    const QByteArray native = QFile::encodeName(path);
    int fd = ::open(native.startsWith('/') ? "/" : ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    QString walked = native.startsWith('/') ? QStringLiteral("/") : QString();
    for (const QByteArray &part : native.split('/')) {
        if (fd < 0)
            break;
        if (part.isEmpty() || part == ".")
            continue;
        const int next = openSubfolder(fd, part, walked, why);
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

FolderHandle::FolderHandle(const QString &path) : m_path(path.endsWith(u'/') ? path : path + u'/')
{
    QString why;
    m_fd = openFolder(m_path, &why);
    if (m_fd < 0)
        throw QuizError(QCoreApplication::translate("FolderHandle",
                                                    "Impossibile aprire la cartella «%1»: %2")
                                .arg(shortened(m_path), why));
    struct stat st;
    if (::fstat(m_fd, &st) == 0) {
        m_shared = st.st_uid != ::geteuid() || (st.st_mode & (S_IWGRP | S_IWOTH));
        m_setgid = st.st_mode & S_ISGID;
    }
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

void FolderHandle::fail(const QString &what, const QString &name, const QString &reason) const
{
    throw QuizError(QCoreApplication::translate("FolderHandle", "%1 il file «%2»: %3")
                            .arg(what, QDir::toNativeSeparators(pathOf(name)), reason));
}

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

int FolderHandle::openExisting(const QString &name, int access) const
{
    const QString what = access == O_RDONLY
            ? QCoreApplication::translate("FolderHandle", "Impossibile leggere")
            : QCoreApplication::translate("FolderHandle", "Impossibile scrivere");
    const QByteArray native = QFile::encodeName(name);
    // Never blocks on a FIFO; what it opened is looked at, not the name.
    const int fd
            = ::openat(m_fd, native.constData(),
                       access | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | (m_shared ? O_NOFOLLOW : 0));
    struct stat st;
    if (fd < 0) {
        const int error = errno;
        // A link here, or a socket (which cannot be opened at all): say what
        // it is.
        if (::fstatat(m_fd, native.constData(), &st, m_shared ? AT_SYMLINK_NOFOLLOW : 0) == 0
            && !S_ISREG(st.st_mode))
            fail(what, name, oddKind(st));
        fail(what, name, error);
    }
    if (::fstat(fd, &st) != 0) {
        const int error = errno;
        ::close(fd);
        fail(what, name, error);
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        fail(what, name, oddKind(st));
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

QByteArray FolderHandle::readHead(const QString &name, qint64 limit) const
{
    const int fd = openExisting(name, O_RDONLY);
    QByteArray bytes(limit, Qt::Uninitialized);
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::read(fd, bytes.data() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            const int error = errno;
            ::close(fd);
            fail(QCoreApplication::translate("FolderHandle", "Impossibile leggere"), name, error);
        }
        if (n == 0)
            break;
        done += n;
    }
    ::close(fd);
    bytes.truncate(done);
    return bytes;
}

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

void FolderHandle::writeNew(const QString &name, const QByteArray &bytes, const QString &like) const
{
    const QByteArray native = QFile::encodeName(name);
    const QString what = QCoreApplication::translate("FolderHandle", "Impossibile scrivere");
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
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            abandon(n < 0 ? errno : EIO, true);
        done += n;
    }
    if (::fsync(fd) != 0)
        abandon(errno, true);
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

void FolderHandle::remove(const QString &name) const
{
    if (::unlinkat(m_fd, QFile::encodeName(name).constData(), 0) != 0 && errno != ENOENT)
        fail(QCoreApplication::translate("FolderHandle", "Impossibile eliminare"), name, errno);
}

void FolderHandle::sync() const
{
    if (::fsync(m_fd) != 0 && errno != EINVAL) // some file systems cannot sync a folder
        throw QuizError(QCoreApplication::translate("FolderHandle",
                                                    "Impossibile aggiornare la cartella «%1»: %2")
                                .arg(QDir::toNativeSeparators(m_path), qt_error_string(errno)));
}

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
    place.elsewhere = std::make_unique<FolderHandle>(info.absolutePath());
    place.folder = place.elsewhere.get();
    place.name = info.fileName();
    return place;
}

} // namespace records
