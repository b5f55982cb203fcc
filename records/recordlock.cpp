// SPDX-FileCopyrightText: 2026 The Quizzolo authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "records/recordlock.h"

#include "core/errors.h"
#include "records/folderhandle.h"
#include "records/recordfolder.h"

#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QSysInfo>
#include <QThread>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <dirent.h>
#include <fcntl.h>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>

namespace records {

namespace {

// A copy taking the lock first writes a file of its own by this name and a
// token; once linked to the lock's name it goes.
const QLatin1String attemptPrefix("record.lock.");

QByteArray bootId()
{
    const int fd = ::open("/proc/sys/kernel/random/boot_id", O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return QByteArray();
    char buffer[64];
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    ::close(fd);
    return n > 0 ? QByteArray(buffer, n).trimmed() : QByteArray();
}

const QByteArray &thisBoot()
{
    static const QByteArray boot = bootId();
    return boot;
}

// What a lock (or an attempt) file says of its holder.
struct Holder
{
    qint64 pid = 0;
    QString host;
    QByteArray boot;
};

Holder holderOf(const FolderHandle &folder, const QString &name)
{
    Holder holder;
    QList<QByteArray> lines;
    try {
        lines = folder.readHead(name, 1024).split('\n');
    } catch (const QuizError &) {
        return holder; // no one can tell who holds it: its age will
    }
    const qint64 pid = lines.size() >= 3 ? lines[0].toLongLong() : 0;
    if (pid > 0 && pid <= std::numeric_limits<pid_t>::max()) {
        holder.pid = pid;
        holder.host = QString::fromUtf8(lines[2]);
        holder.boot = lines.value(4);
    }
    return holder;
}

QString described(const Holder &holder)
{
    return holder.pid > 0 ? QStringLiteral("processo %1 su «%2»").arg(holder.pid).arg(holder.host)
                          : QStringLiteral("un'altra copia del gioco");
}

qint64 msOf(const timespec &t)
{
    return qint64(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

// The server's clock now: the time it gives a file of ours it has just
// touched. On a network folder that is the server's time, not this
// computer's.
qint64 serverNow(int fd)
{
    struct stat st;
    if (::futimens(fd, nullptr) != 0 || ::fstat(fd, &st) != 0)
        return -1;
    return msOf(st.st_mtim);
}

// This computer since this boot, in a few characters of a file name.
QString thisRun()
{
    static const QString tag = QString::fromLatin1(
            QCryptographicHash::hash(
                    QByteArray(QSysInfo::machineHostName().toUtf8() + '\n' + thisBoot()),
                    QCryptographicHash::Sha1)
                    .toHex()
                    .left(12));
    return tag;
}

// An attempt's name says whose it is, so that one killed before it was
// written can be told from a live one: record.lock.<pid>.<run>.<token>.
QString attemptName(const QByteArray &token)
{
    return attemptPrefix + QString::number(::getpid()) + u'.' + thisRun() + u'.'
            + QString::fromLatin1(token);
}

bool isHere(const Holder &holder)
{
    return holder.pid > 0 && holder.host == QSysInfo::machineHostName() && !holder.boot.isEmpty()
            && holder.boot == thisBoot();
}

// Whether the holder of a lock (or of an attempt) is known to be gone.
bool isDead(const Holder &holder, const struct stat &st, qint64 now)
{
    const bool here = isHere(holder);
    if (here && ::kill(pid_t(holder.pid), 0) != 0 && errno == ESRCH)
        return true;
    return now >= 0 && qAbs(now - msOf(st.st_mtim)) > lockStaleMs;
}

// Removes the file if it is still the one judged dead: another copy may
// have replaced it meanwhile.
void removeIfSame(const FolderHandle &folder, const QString &name, const struct stat &judged)
{
    struct stat now;
    if (folder.look(name, &now) && now.st_ino == judged.st_ino
        && msOf(now.st_mtim) == msOf(judged.st_mtim))
        ::unlinkat(folder.fd(), QFile::encodeName(name).constData(), 0);
}

} // namespace

RecordLock::RecordLock(const FolderHandle &folder, int waitMs, const WaitingNote &waiting)
    : m_folder(folder)
{
    const QString failure = QStringLiteral("Impossibile bloccare");
    m_token = QByteArray::number(QRandomGenerator::system()->generate64(), 16)
                      .rightJustified(16, '0');
    const QString attempt = attemptName(m_token);
    const QByteArray attemptName = QFile::encodeName(attempt);
    const QByteArray lockName = QFile::encodeName(lockFileName);
    const QByteArray text = QByteArray::number(::getpid()) + "\nquizzolo\n"
            + QSysInfo::machineHostName().toUtf8() + '\n' + m_token + '\n' + thisBoot() + '\n';

    const int fd = ::openat(folder.fd(), attemptName.constData(),
                            O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0)
        folder.fail(failure, lockFileName, errno);
    // Whoever waits must be able to read who holds it.
    folder.shareNew(fd);
    const auto giveUp = [&](const QString &reason) {
        ::close(fd);
        ::unlinkat(folder.fd(), attemptName.constData(), 0);
        folder.fail(failure, lockFileName, reason);
    };
    for (qsizetype done = 0; done < text.size();) {
        const ssize_t n = ::write(fd, text.constData() + done, size_t(text.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            giveUp(qt_error_string(n < 0 ? errno : EIO));
        done += n;
    }

    QElapsedTimer waited;
    waited.start();
    QString holderText;
    qint64 standsMs = 0;
    for (;;) {
        const int linked = ::linkat(folder.fd(), attemptName.constData(), folder.fd(),
                                    lockName.constData(), 0);
        const int error = errno;
        struct stat own;
        // Over NFS a link that worked may still report an error: the count
        // of names of our own file says.
        if (linked == 0 || (::fstat(fd, &own) == 0 && own.st_nlink >= 2)) {
            ::unlinkat(folder.fd(), attemptName.constData(), 0);
            m_fd = fd;
            m_refresher = std::thread([this] { refresh(); });
            return;
        }
        if (error != EEXIST)
            giveUp(qt_error_string(error));
        struct stat lock;
        if (!folder.look(lockFileName, &lock))
            continue; // released meanwhile
        // Not a lock at all (a folder, a FIFO, a link): refused, never waited on.
        if (!S_ISREG(lock.st_mode))
            giveUp(oddKind(lock));
        const Holder holder = holderOf(folder, lockFileName);
        const qint64 now = serverNow(fd);
        if (isDead(holder, lock, now)) {
            removeIfSame(folder, lockFileName, lock);
            continue;
        }
        holderText = described(holder);
        standsMs = qMax<qint64>(0, lockStaleMs - qAbs(now - msOf(lock.st_mtim)));
        if (waited.elapsed() >= waitMs)
            break;
        if (waiting)
            waiting(holderText);
        QThread::msleep(
                unsigned(qBound(qint64(1), qint64(waitMs) - waited.elapsed(), qint64(100))));
    }
    giveUp(QStringLiteral("lo tiene occupato un'altra copia del gioco (%1); se quella copia non "
                          "è più in funzione, il blocco scade entro %2 secondi")
                   .arg(holderText)
                   .arg((standsMs + 999) / 1000));
}

RecordLock::~RecordLock()
{
    {
        const std::lock_guard<std::mutex> guard(m_mutex);
        m_stopping = true;
    }
    m_stop.notify_all();
    m_refresher.join();
    // Only our own lock goes: one taken over meanwhile is its new holder's.
    struct stat own, lock;
    if (::fstat(m_fd, &own) == 0 && m_folder.look(lockFileName, &lock) && lock.st_ino == own.st_ino
        && lock.st_dev == own.st_dev)
        ::unlinkat(m_folder.fd(), QFile::encodeName(lockFileName).constData(), 0);
    ::close(m_fd);
}

void RecordLock::refresh()
{
    std::unique_lock<std::mutex> guard(m_mutex);
    while (!m_stop.wait_for(guard, std::chrono::milliseconds(lockRefreshMs),
                            [this] { return m_stopping; }))
        ::futimens(m_fd, nullptr);
}

void RecordLock::clearAttempts(const FolderHandle &folder)
{
    const int copy = ::dup(folder.fd());
    DIR *dir = copy < 0 ? nullptr : ::fdopendir(copy);
    if (!dir) {
        if (copy >= 0)
            ::close(copy);
        return;
    }
    QStringList attempts;
    while (const dirent *entry = ::readdir(dir)) {
        const QString name = QFile::decodeName(entry->d_name);
        if (name.startsWith(attemptPrefix))
            attempts << name;
    }
    ::closedir(dir);
    if (attempts.isEmpty())
        return;
    // The server's time, from a file of our own made for the purpose.
    const QByteArray probe
            = QFile::encodeName(attemptPrefix + QLatin1String("probe.")
                                + QString::number(QRandomGenerator::system()->generate64(), 16));
    const int fd = ::openat(folder.fd(), probe.constData(),
                            O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    const qint64 now = fd < 0 ? -1 : serverNow(fd);
    if (fd >= 0) {
        ::close(fd);
        ::unlinkat(folder.fd(), probe.constData(), 0);
    }
    for (const QString &name : std::as_const(attempts)) {
        struct stat st;
        if (name.toUtf8() == probe || !folder.look(name, &st) || !S_ISREG(st.st_mode))
            continue;
        Holder holder = holderOf(folder, name);
        const QStringList parts = name.mid(attemptPrefix.size()).split(u'.');
        if (holder.pid == 0 && parts.size() == 3 && parts[1] == thisRun()) {
            // Killed before it was written: its name still says whose it was.
            holder.pid = parts[0].toLongLong();
            holder.host = QSysInfo::machineHostName();
            holder.boot = thisBoot();
        }
        if (isDead(holder, st, now))
            removeIfSame(folder, name, st);
    }
}

} // namespace records
