// SPDX-FileCopyrightText: 2026 The Quizzolo authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "records/recordlock.h"

#include "core/errors.h"
#include "records/folderhandle.h"
#include "records/recordfolder.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QSysInfo>
#include <QThread>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <limits>
#include <optional>
#include <unistd.h>

namespace records {

namespace {

// A lock file that names no process, or cannot be read, is dead once older
// than this; a lock of another computer (a network folder) once older than
// any store can take.
constexpr qint64 unnamedLockMs = 5000;
constexpr qint64 otherHostLockMs = 10 * 60 * 1000;

struct Holder
{
    bool readable = false;
    qint64 pid = 0;
    QString host;
    qint64 ageMs = 0;
};

// What the lock file says of its holder; nothing when there is no lock.
std::optional<Holder> holderOf(const FolderHandle &folder)
{
    struct stat st;
    if (!folder.look(lockFileName, &st))
        return std::nullopt;
    Holder holder;
    holder.ageMs = QDateTime::fromSecsSinceEpoch(st.st_mtim.tv_sec)
                           .addMSecs(st.st_mtim.tv_nsec / 1000000)
                           .msecsTo(QDateTime::currentDateTime());
    QByteArray text;
    try {
        text = folder.readHead(lockFileName, 1024);
        holder.readable = true;
    } catch (const QuizError &) {
        return holder;
    }
    const QList<QByteArray> lines = text.split('\n');
    const qint64 pid = lines.size() >= 3 ? lines[0].toLongLong() : 0;
    if (pid > 0 && pid <= std::numeric_limits<pid_t>::max()) {
        holder.pid = pid;
        holder.host = QString::fromUtf8(lines[2]);
    }
    return holder;
}

// Removes a lock whose holder is known to be gone.
void clearDeadLock(const FolderHandle &folder)
{
    struct stat st;
    const auto holder = holderOf(folder);
    if (!holder || !folder.look(lockFileName, &st))
        return;
    // Not a lock at all (a folder, a FIFO, a link): refused, never waited on.
    if (!S_ISREG(st.st_mode))
        folder.fail(QStringLiteral("Impossibile bloccare"), lockFileName, oddKind(st));
    const bool named = holder->pid > 0;
    const bool elsewhere
            = named && !holder->host.isEmpty() && holder->host != QSysInfo::machineHostName();
    const bool gone = named && !elsewhere && ::kill(pid_t(holder->pid), 0) != 0 && errno == ESRCH;
    if ((!named && holder->ageMs > unnamedLockMs) || (elsewhere && holder->ageMs > otherHostLockMs)
        || gone)
        ::unlinkat(folder.fd(), QFile::encodeName(lockFileName).constData(), 0);
}

} // namespace

RecordLock::RecordLock(const FolderHandle &folder, int waitMs) : m_folder(folder)
{
    m_token = QByteArray::number(QRandomGenerator::system()->generate64(), 16);
    const QByteArray text = QByteArray::number(::getpid()) + "\nquizzolo\n"
            + QSysInfo::machineHostName().toUtf8() + '\n' + m_token + '\n';
    const QByteArray name = QFile::encodeName(lockFileName);
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        clearDeadLock(folder);
        const int fd = ::openat(folder.fd(), name.constData(),
                                O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd >= 0) {
            // Whoever waits must be able to read who holds it.
            folder.shareNew(fd);
            qsizetype done = 0;
            ssize_t n = 0;
            while (done < text.size()
                   && ((n = ::write(fd, text.constData() + done, size_t(text.size() - done))) > 0
                       || (n < 0 && errno == EINTR)))
                done += qMax<ssize_t>(n, 0);
            const int error = n < 0 ? errno : EIO;
            ::close(fd);
            if (done < text.size()) {
                ::unlinkat(folder.fd(), name.constData(), 0);
                folder.fail(QStringLiteral("Impossibile bloccare"), lockFileName, error);
            }
            return;
        }
        if (errno != EEXIST)
            folder.fail(QStringLiteral("Impossibile bloccare"), lockFileName, errno);
        if (waited.elapsed() >= waitMs)
            break;
        QThread::msleep(100);
    }
    const auto holder = holderOf(folder);
    const QString reason = holder && holder->pid > 0
            ? QStringLiteral("lo tiene occupato un'altra copia del gioco (processo %1 su «%2»)")
                      .arg(holder->pid)
                      .arg(holder->host)
            : QStringLiteral("un'altra copia del gioco lo tiene occupato");
    folder.fail(QStringLiteral("Impossibile bloccare"), lockFileName, reason);
}

RecordLock::~RecordLock()
{
    // Only our own lock goes: one taken over meanwhile is its new holder's.
    try {
        if (m_folder.readHead(lockFileName, 1024).split('\n').value(3) == m_token)
            ::unlinkat(m_folder.fd(), QFile::encodeName(lockFileName).constData(), 0);
    } catch (const QuizError &) {
    }
}

} // namespace records
