// SPDX-FileCopyrightText: 2026 The Quizzolo authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "records/recordlock.h"

#include "core/errors.h"
#include "records/folderhandle.h"
#include "records/recordfolder.h"

#include <QCoreApplication>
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

// When a process of this computer started, in clock ticks since boot: with
// its number, it tells the holder from a later process given the same
// number. Empty when it cannot be read.
QByteArray startOf(qint64 pid)
{
    const QByteArray path = "/proc/" + QByteArray::number(pid) + "/stat";
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return QByteArray();
    char buffer[1024];
    const ssize_t n = ::read(fd, buffer, sizeof buffer - 1);
    ::close(fd);
    if (n <= 0)
        return QByteArray();
    const QByteArray text(buffer, n);
    // The 22nd field; the command name before it may hold spaces.
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    return fields.size() > 19 ? fields[19] : QByteArray();
}

// What a lock (or an attempt) file says of its holder.
struct Holder
{
    qint64 pid = 0;
    QString host;
    QByteArray boot;
    QByteArray started;
};

Holder holderOf(const QByteArray &text)
{
    Holder holder;
    const QList<QByteArray> lines = text.split('\n');
    const qint64 pid = lines.size() >= 3 ? lines[0].toLongLong() : 0;
    if (pid > 0 && pid <= std::numeric_limits<pid_t>::max()) {
        holder.pid = pid;
        holder.host = QString::fromUtf8(lines[2]);
        holder.boot = lines.value(4);
        holder.started = lines.value(5);
    }
    return holder;
}

Holder holderOf(const FolderHandle &folder, const QString &name)
{
    try {
        return holderOf(folder.readHead(name, 1024));
    } catch (const QuizError &) {
        return Holder(); // no one can tell who holds it: its age will
    }
}

QString described(const Holder &holder)
{
    return holder.pid > 0 ? QCoreApplication::translate("RecordLock", "processo %1 su «%2»")
                                    .arg(holder.pid)
                                    .arg(holder.host)
                          : QCoreApplication::translate("RecordLock", "un'altra copia del gioco");
}

qint64 msOf(const timespec &t)
{
    return qint64(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

// The server's clock now: the time it gives a file of ours it has just
// touched. On a network folder that is the server's time, not this
// computer's. -1 where file times cannot be set.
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
} // namespace

QString lockAttemptName(const QByteArray &token)
{
    return lockAttemptPrefix + QString::number(::getpid()) + u'.' + thisRun() + u'.'
            + QString::fromLatin1(token);
}

namespace {

bool isHere(const Holder &holder)
{
    return holder.pid > 0 && holder.host == QSysInfo::machineHostName() && !holder.boot.isEmpty()
            && holder.boot == thisBoot();
}

// A holder on this computer that still runs: the same process, not a later
// one given its number.
bool runsHere(const Holder &holder)
{
    if (::kill(pid_t(holder.pid), 0) != 0 && errno == ESRCH)
        return false;
    return holder.started.isEmpty() || startOf(holder.pid) == holder.started;
}

// What a lock is, to see whether its holder refreshed it.
struct LockState
{
    struct stat st = {};
    QByteArray text;

    bool operator==(const LockState &o) const
    {
        return st.st_ino == o.st.st_ino && st.st_size == o.st.st_size
                && msOf(st.st_mtim) == msOf(o.st.st_mtim) && msOf(st.st_ctim) == msOf(o.st.st_ctim)
                && text == o.text;
    }
};

// How long this copy has seen a lock stand unchanged, by its own steady
// clock, which no server or other computer sets.
class Watch
{
public:
    void see(const LockState &state)
    {
        if (m_seen && state == m_state)
            return;
        m_changed = m_seen;
        m_seen = true;
        m_state = state;
        m_since.start();
    }
    qint64 unchangedMs() const { return m_since.elapsed(); }
    bool sawChange() const { return m_changed; }

private:
    bool m_seen = false;
    bool m_changed = false;
    LockState m_state;
    QElapsedTimer m_since;
};

// How long a lock is watched before its age may condemn it: long enough to
// see a live holder refresh it, where each computer stamps file times with
// its own clock (some SMB shares) and the age says nothing.
constexpr qint64 lockWatchMs = lockRefreshMs + 2000;

// Whether the holder of a lock (or, without a watch, of an attempt) is known
// to be gone.
bool isDead(const Holder &holder, const struct stat &st, qint64 now, const Watch *watch = nullptr)
{
    if (isHere(holder))
        return !runsHere(holder);
    const bool old = now >= 0 && qAbs(now - msOf(st.st_mtim)) > lockStaleMs;
    if (!watch)
        return old;
    if (watch->unchangedMs() >= lockStaleMs)
        return true;
    return old && !watch->sawChange() && watch->unchangedMs() >= lockWatchMs;
}

// Removes the file if it is still the one judged dead: another copy may
// have replaced it meanwhile. The system's error when it stands and cannot
// go, else 0.
int removeIfSame(const FolderHandle &folder, const QString &name, const struct stat &judged)
{
    struct stat now;
    if (folder.look(name, &now) && now.st_ino == judged.st_ino
        && msOf(now.st_mtim) == msOf(judged.st_mtim)
        && ::unlinkat(folder.fd(), QFile::encodeName(name).constData(), 0) != 0 && errno != ENOENT)
        return errno;
    return 0;
}

// The disk has no hard links, or will not make one here.
bool linksRefused(int error)
{
    return error == EPERM || error == EOPNOTSUPP || error == ENOSYS || error == EMLINK
            || error == EXDEV;
}

bool writeAll(int fd, const QByteArray &text)
{
    for (qsizetype done = 0; done < text.size();) {
        const ssize_t n = ::pwrite(fd, text.constData() + done, size_t(text.size() - done), done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            if (n == 0)
                errno = EIO;
            return false;
        }
        done += n;
    }
    return true;
}

// The beat line's text: a fixed width, so that a refresh rewrites it in place.
QByteArray beatText(quint64 beat)
{
    return QByteArray::number(beat, 16).rightJustified(16, '0') + '\n';
}

} // namespace

void pauseForLock(const QElapsedTimer &waited, int waitMs, const WaitingNote &waiting,
                  const QString &holder)
{
    if (waiting)
        waiting(holder);
    QThread::msleep(unsigned(qBound(qint64(1), qint64(waitMs) - waited.elapsed(), qint64(100))));
}

RecordLock::RecordLock(const FolderHandle &folder, int waitMs, const WaitingNote &waiting,
                       int refreshMs)
    : m_folder(folder), m_refreshMs(refreshMs)
{
    const QString failure = QCoreApplication::translate("RecordLock", "Impossibile bloccare");
    m_token = QByteArray::number(QRandomGenerator::system()->generate64(), 16)
                      .rightJustified(16, '0');
    const QString attempt = lockAttemptName(m_token);
    const QByteArray attemptFile = QFile::encodeName(attempt);
    const QByteArray lockName = QFile::encodeName(lockFileName);
    m_text = QByteArray::number(::getpid()) + "\nquizzolo\n" + QSysInfo::machineHostName().toUtf8()
            + '\n' + m_token + '\n' + thisBoot() + '\n' + startOf(::getpid()) + '\n';

    const int fd = ::openat(folder.fd(), attemptFile.constData(),
                            O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0)
        folder.fail(failure, lockFileName, errno);
    // Whoever waits must be able to read who holds it.
    folder.shareNew(fd);
    const auto giveUp = [&](const QString &reason) {
        ::close(fd);
        ::unlinkat(folder.fd(), attemptFile.constData(), 0);
        folder.fail(failure, lockFileName, reason);
    };
    if (!writeAll(fd, m_text + beatText(0)))
        giveUp(qt_error_string(errno));

    QElapsedTimer waited;
    waited.start();
    Watch watch;
    bool links = true;
    QString holderText;
    qint64 standsMs = 0;
    bool liveHere = false;
    for (int round = 1;; ++round) {
        int lockFd = -1;
        int error = 0;
        if (links) {
            const int linked = ::linkat(folder.fd(), attemptFile.constData(), folder.fd(),
                                        lockName.constData(), 0);
            error = errno;
            struct stat own;
            // Over NFS a link that worked may still report an error: the count
            // of names of our own file says.
            if (linked == 0 || (::fstat(fd, &own) == 0 && own.st_nlink >= 2))
                lockFd = fd;
            else if (linksRefused(error)) {
                links = false;
                continue;
            }
        } else {
            lockFd = ::openat(folder.fd(), lockName.constData(),
                              O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
            error = errno;
            if (lockFd >= 0) {
                folder.shareNew(lockFd);
                if (!writeAll(lockFd, m_text + beatText(0))) {
                    error = errno;
                    ::close(lockFd);
                    ::unlinkat(folder.fd(), lockName.constData(), 0);
                    giveUp(qt_error_string(error));
                }
                ::close(fd);
            }
        }
        if (lockFd >= 0) {
            ::unlinkat(folder.fd(), attemptFile.constData(), 0);
            m_fd = lockFd;
            m_refresher = std::thread([this] { refresh(); });
            return;
        }
        if (error != EEXIST)
            giveUp(qt_error_string(error));
        const bool late = waited.elapsed() >= waitMs;
        LockState state;
        if (!folder.look(lockFileName, &state.st)) {
            if (late && round > 3)
                giveUp(QCoreApplication::translate(
                        "RecordLock",
                        "un'altra copia del gioco lo prende e lo lascia di continuo"));
            if (round > 3)
                QThread::msleep(10);
            continue; // released meanwhile
        }
        // Not a lock at all (a folder, a FIFO, a link): refused, never waited on.
        if (!S_ISREG(state.st.st_mode))
            giveUp(oddKind(state.st, folder.shared()));
        try {
            state.text = folder.readHead(lockFileName, 1024);
        } catch (const QuizError &) {
        }
        watch.see(state);
        const Holder holder = holderOf(state.text);
        const qint64 now = serverNow(fd);
        holderText = described(holder);
        if (isDead(holder, state.st, now, &watch)) {
            if (const int error = removeIfSame(folder, lockFileName, state.st))
                giveUp(QCoreApplication::translate(
                               "RecordLock",
                               "è rimasto da una registrazione interrotta (%1) e questo "
                               "utente non può eliminarlo: %2. L'insegnante o "
                               "l'amministratore può eliminare il file")
                               .arg(holderText, qt_error_string(error)));
            if (late && round > 3)
                giveUp(QCoreApplication::translate(
                        "RecordLock",
                        "un'altra copia del gioco lo prende e lo lascia di continuo"));
            if (round > 3)
                QThread::msleep(10);
            continue;
        }
        liveHere = isHere(holder);
        // Until its age and this copy's watch both condemn it, or the watch alone.
        const qint64 watched = watch.unchangedMs();
        standsMs = now >= 0 && !watch.sawChange()
                ? qMax(lockStaleMs - qAbs(now - msOf(state.st.st_mtim)), lockWatchMs - watched)
                : lockStaleMs - watched;
        standsMs = qBound<qint64>(0, standsMs, lockStaleMs - watched);
        if (late)
            break;
        pauseForLock(waited, waitMs, waiting, holderText);
    }
    if (liveHere)
        giveUp(QCoreApplication::translate(
                       "RecordLock",
                       "lo tiene occupato un'altra copia del gioco (%1), che su questo "
                       "computer è ancora in funzione")
                       .arg(holderText));
    giveUp(QCoreApplication::translate(
                   "RecordLock",
                   "lo tiene occupato un'altra copia del gioco (%1); se quella copia non "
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
    if (stillHeld())
        ::unlinkat(m_folder.fd(), QFile::encodeName(lockFileName).constData(), 0);
    ::close(m_fd);
}

bool RecordLock::stillHeld() const
{
    struct stat own, lock;
    if (::fstat(m_fd, &own) != 0 || !m_folder.look(lockFileName, &lock) || lock.st_ino != own.st_ino
        || lock.st_dev != own.st_dev)
        return false;
    try {
        return m_folder.readHead(lockFileName, 1024).startsWith(m_text);
    } catch (const QuizError &) {
        return false;
    }
}

void RecordLock::refresh()
{
    std::unique_lock<std::mutex> guard(m_mutex);
    quint64 beat = 0;
    while (!m_stop.wait_for(guard, std::chrono::milliseconds(m_refreshMs),
                            [this] { return m_stopping; })) {
        ::futimens(m_fd, nullptr);
        // Seen where file times cannot be set, or are stamped by each
        // computer's own clock.
        const QByteArray text = beatText(++beat);
        if (::pwrite(m_fd, text.constData(), size_t(text.size()), m_text.size()) < 0) {
            // The time alone tells, where it can be set.
        }
    }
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
        if (name.startsWith(lockAttemptPrefix))
            attempts << name;
    }
    ::closedir(dir);
    if (attempts.isEmpty())
        return;
    // The server's time, from a file of our own made for the purpose.
    const QByteArray probe
            = QFile::encodeName(lockAttemptPrefix + QLatin1String("probe.")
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
        const QStringList parts = name.mid(lockAttemptPrefix.size()).split(u'.');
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
