// SPDX-FileCopyrightText: 2026 The Quizzolo authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "records/recordlock.h"

#include "core/errors.h"
#include "core/textnumber.h"
#include "records/folderhandle.h"
#include "records/forecast.h"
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
#include <fcntl.h>
#include <limits>
#include <sys/stat.h>
#include <sys/sysmacros.h>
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
    // Anyone who may write the folder may have written the host's name.
    return holder.pid > 0
            ? QCoreApplication::translate("RecordLock", "processo %1 su «%2»")
                      .arg(holder.pid)
                      .arg(textnumber::shownSafely(holder.host, textnumber::ShownIn::Field))
            : QCoreApplication::translate("RecordLock", "un'altra copia del gioco");
}

qint64 msOf(const timespec &t)
{
    return qint64(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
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

// A holder named here that no longer runs: no such process, or a later one
// given its number.
bool goneHere(const Holder &holder)
{
    if (::kill(pid_t(holder.pid), 0) != 0 && errno == ESRCH)
        return true;
    return !holder.started.isEmpty() && startOf(holder.pid) != holder.started;
}

// A line of a process's status file, after its "Key:".
QByteArray statusField(qint64 pid, const QByteArray &key)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return QByteArray();
    const QByteArray prefix = key + ':';
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(prefix))
            return line.mid(prefix.size()).trimmed();
    return QByteArray();
}

QByteArray programOf(const QByteArray &pid)
{
    const QByteArray link = "/proc/" + pid + "/exe";
    char target[4096];
    const ssize_t n = ::readlink(link.constData(), target, sizeof target);
    return n > 0 ? QByteArray(target, n) : QByteArray();
}

// The process runs this game's program: the same file where the process is
// ours to look at, else the same name, as the kernel keeps it.
bool runsThisGame(qint64 pid)
{
    const QByteArray program = programOf(QByteArray::number(pid));
    if (!program.isEmpty())
        return program == programOf("self");
    const QByteArray name = statusField(pid, "Name");
    return !name.isEmpty() && name == statusField(::getpid(), "Name");
}

// A holder named here is taken for a game storing only on what no pupil
// can write: the start time the lock recorded is its process's, the process
// runs this game, and it runs as the owner of the lock file. A process
// number, a host name and a boot id anyone can read prove nothing.
bool provenHere(const Holder &holder, const struct stat &lock)
{
    if (holder.started.isEmpty() || startOf(holder.pid) != holder.started)
        return false;
    const QList<QByteArray> uids = statusField(holder.pid, "Uid").split('\t');
    return uids.size() >= 2 && uids[1].toLongLong() == qint64(lock.st_uid)
            && runsThisGame(holder.pid);
}

// What a lock is, to see whether its holder refreshed it.
struct LockState
{
    FileVersion version;
    QByteArray text;

    bool operator==(const LockState &o) const { return version == o.version && text == o.text; }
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

LockSeen seenOf(const Holder &holder, const struct stat &st, qint64 serverNow)
{
    LockSeen seen;
    seen.namesThisComputer = isHere(holder);
    seen.holderGone = seen.namesThisComputer && goneHere(holder);
    seen.holderProven = seen.namesThisComputer && !seen.holderGone && provenHere(holder, st);
    if (serverNow >= 0)
        seen.serverAgeMs = serverNow - msOf(st.st_mtim);
    return seen;
}

// The disk has no hard links, or will not make one here.
bool linksRefused(int error)
{
    return error == EPERM || error == EOPNOTSUPP || error == ENOSYS || error == EMLINK
            || error == EXDEV;
}

// The beat line's text: a fixed width, so that a refresh rewrites it in place.
QByteArray beatText(quint64 beat)
{
    return QByteArray::number(beat, 16).rightJustified(16, '0') + '\n';
}

QByteArray newToken()
{
    return QByteArray::number(QRandomGenerator::system()->generate64(), 16).rightJustified(16, '0');
}

} // namespace

LockJudgement judgeLock(const LockSeen &seen)
{
    LockJudgement judged;
    if (seen.namesThisComputer && (seen.holderGone || seen.holderProven)) {
        judged.dead = seen.holderGone;
        judged.liveHere = seen.holderProven;
        return judged;
    }
    const bool old = seen.serverAgeMs && qAbs(*seen.serverAgeMs) > lockStaleMs;
    if (!seen.watched) {
        judged.dead = old;
        return judged;
    }
    if (seen.unchangedMs >= lockStaleMs
        || (old && !seen.sawChange && seen.unchangedMs >= lockWatchMs)) {
        judged.dead = true;
        return judged;
    }
    // Until its age and this copy's watch both condemn it, or the watch alone.
    const qint64 stands = seen.serverAgeMs && !seen.sawChange
            ? qMax(lockStaleMs - qAbs(*seen.serverAgeMs), lockWatchMs - seen.unchangedMs)
            : lockStaleMs - seen.unchangedMs;
    judged.standsMs = qBound<qint64>(0, stands, lockStaleMs - seen.unchangedMs);
    return judged;
}

QString lockFailure(const FolderHandle &folder, const LockAttempt &attempt)
{
    QString reason;
    switch (attempt.outcome) {
    case LockOutcome::Held:
        return QString();
    case LockOutcome::Failed:
        reason = qt_error_string(attempt.error);
        break;
    case LockOutcome::NotALock:
        reason = attempt.odd;
        break;
    case LockOutcome::Flapping:
        reason = QCoreApplication::translate(
                "RecordLock", "un'altra copia del gioco lo prende e lo lascia di continuo");
        break;
    case LockOutcome::DeadStuck:
        reason = QCoreApplication::translate("RecordLock",
                                             "è rimasto da una registrazione interrotta (%1) e "
                                             "questo utente non può eliminarlo: %2. L'insegnante o "
                                             "l'amministratore può eliminare il file")
                         .arg(attempt.holder, qt_error_string(attempt.error));
        break;
    case LockOutcome::BusyHere:
        reason = QCoreApplication::translate("RecordLock",
                                             "lo tiene occupato un'altra copia del gioco (%1), che "
                                             "su questo computer è ancora in funzione")
                         .arg(attempt.holder);
        break;
    case LockOutcome::FileBusy:
        reason = QCoreApplication::translate("RecordLock",
                                             "un'altra copia del gioco, o un altro programma, lo "
                                             "tiene bloccato (%1)")
                         .arg(attempt.holder);
        break;
    case LockOutcome::Busy:
        reason = QCoreApplication::translate("RecordLock",
                                             "lo tiene occupato un'altra copia del gioco (%1); se "
                                             "quella copia non è più in funzione, il blocco scade "
                                             "entro %2 secondi")
                         .arg(attempt.holder)
                         .arg((attempt.standsMs + 999) / 1000);
        break;
    }
    return folder.failure(QCoreApplication::translate("RecordLock", "Impossibile bloccare"),
                          attempt.file, reason);
}

LockMethod lockMethodFor(const FolderHandle &folder)
{
    if (writesInPlace(folder))
        return LockMethod::InPlace;
    const QString disk = folder.disk().section(u' ', 0, 0);
    return disk == u"vfat" || disk == u"exfat" ? LockMethod::ExclusiveCreate : LockMethod::Link;
}

namespace {

// Who holds a lock on the file, as this computer's kernel lists its locks:
// one of its processes, or nothing where the holder is another computer's
// (a network disk) or the kernel does not say.
qint64 lockerOf(const OpenFile &file)
{
    struct stat st;
    QFile locks(QStringLiteral("/proc/locks"));
    if (!file.stat(&st) || !locks.open(QIODevice::ReadOnly))
        return 0;
    // "1: FLOCK  ADVISORY  WRITE <pid> <major>:<minor>:<inode> 0 EOF", the
    // device's numbers in hex.
    const QByteArray id = QByteArray::number(major(st.st_dev), 16).rightJustified(2, '0') + ':'
            + QByteArray::number(minor(st.st_dev), 16).rightJustified(2, '0') + ':'
            + QByteArray::number(quint64(st.st_ino));
    for (const QByteArray &line : locks.readAll().split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        const qsizetype at = fields.indexOf(id);
        if (at > 0 && fields[at - 1].toLongLong() > 0 && fields[at - 1].toLongLong() != ::getpid())
            return fields[at - 1].toLongLong();
    }
    return 0;
}

} // namespace

LockAttempt lockInPlace(const OpenFile &file, int waitMs, const WaitingNote &waiting)
{
    LockAttempt result;
    result.file = recordFileName;
    QElapsedTimer waited;
    waited.start();
    while (const int error = file.tryLock()) {
        if (error != EWOULDBLOCK && error != EINTR) {
            result.error = error;
            return result;
        }
        if (result.holder.isEmpty()) {
            const qint64 locker = lockerOf(file);
            result.holder = locker > 0
                    ? QCoreApplication::translate("RecordLock", "processo %1 su questo computer")
                              .arg(locker)
                    : QCoreApplication::translate("RecordLock",
                                                  "chi tiene bloccato il file «%1» non si vede da "
                                                  "questo computer")
                              .arg(recordFileName);
        }
        if (waited.elapsed() >= waitMs) {
            result.outcome = LockOutcome::FileBusy;
            return result;
        }
        pauseForLock(waited, waitMs, waiting, result.holder);
    }
    result.outcome = LockOutcome::Held;
    return result;
}

void pauseForLock(const QElapsedTimer &waited, int waitMs, const WaitingNote &waiting,
                  const QString &holder)
{
    if (waiting)
        waiting(holder);
    QThread::msleep(unsigned(qBound(qint64(1), qint64(waitMs) - waited.elapsed(), qint64(100))));
}

LockAttempt RecordLock::take(const FolderHandle &folder, int waitMs, const WaitingNote &waiting,
                             int refreshMs, LockMethod method)
{
    LockAttempt result;
    const QByteArray token = newToken();
    const QString attempt = lockAttemptName(token);
    const QByteArray text = QByteArray::number(::getpid()) + "\nquizzolo\n"
            + QSysInfo::machineHostName().toUtf8() + '\n' + token + '\n' + thisBoot() + '\n'
            + startOf(::getpid()) + '\n';
    const auto giveUp = [&](LockOutcome outcome, int error = 0) {
        folder.discard(attempt);
        result.outcome = outcome;
        result.error = error;
        return std::move(result);
    };

    // Whoever waits must be able to read who holds it: the file is shared.
    OpenFile own = folder.createExclusive(attempt);
    if (!own.isOpen()) {
        result.error = errno;
        return result;
    }
    if (const int error = own.writeAt(text + beatText(0), 0))
        return giveUp(LockOutcome::Failed, error);

    if (method == LockMethod::InPlace) // no lock file there: see lockInPlace
        return giveUp(LockOutcome::Failed, EPERM);
    QElapsedTimer waited;
    waited.start();
    Watch watch;
    for (int round = 1;; ++round) {
        OpenFile held;
        int error = 0;
        if (method == LockMethod::Link) {
            error = folder.link(attempt, lockFileName);
            struct stat st;
            // Over NFS a link that worked may still report an error: the count
            // of names of our own file says.
            if (error == 0 || (own.stat(&st) && st.st_nlink >= 2)) {
                held = std::move(own);
            } else if (linksRefused(error)) {
                method = LockMethod::ExclusiveCreate;
                continue;
            }
        } else {
            held = folder.createExclusive(lockFileName);
            error = errno;
            if (held.isOpen()) {
                if (const int failed = held.writeAt(text + beatText(0), 0)) {
                    held = OpenFile();
                    folder.discard(lockFileName);
                    return giveUp(LockOutcome::Failed, failed);
                }
            }
        }
        if (held.isOpen()) {
            folder.discard(attempt);
            result.outcome = LockOutcome::Held;
            result.lock.reset(new RecordLock(folder, std::move(held), text, refreshMs));
            return result;
        }
        if (error != EEXIST)
            return giveUp(LockOutcome::Failed, error);
        const bool late = waited.elapsed() >= waitMs;
        const bool flapping = late && round > 3;
        struct stat st;
        if (!folder.look(lockFileName, &st)) {
            if (flapping)
                return giveUp(LockOutcome::Flapping);
            if (round > 3)
                QThread::msleep(10);
            continue; // released meanwhile
        }
        // Not a lock at all (a folder, a FIFO, a link): refused, never waited on.
        if (!S_ISREG(st.st_mode)) {
            result.odd = oddKind(st, folder.shared());
            return giveUp(LockOutcome::NotALock);
        }
        LockState state{FileVersion::of(st), {}};
        try {
            state.text = folder.readHead(lockFileName, 1024);
        } catch (const QuizError &) {
        }
        watch.see(state);
        const Holder holder = holderOf(state.text);
        result.holder = described(holder);
        LockSeen seen = seenOf(holder, st, own.touchedAtMs());
        seen.unchangedMs = watch.unchangedMs();
        seen.sawChange = watch.sawChange();
        const LockJudgement judged = judgeLock(seen);
        if (judged.dead) {
            if (const int stuck = folder.removeIfSame(lockFileName, state.version))
                return giveUp(LockOutcome::DeadStuck, stuck);
            if (flapping)
                return giveUp(LockOutcome::Flapping);
            if (round > 3)
                QThread::msleep(10);
            continue;
        }
        if (late) {
            result.standsMs = judged.standsMs;
            return giveUp(judged.liveHere ? LockOutcome::BusyHere : LockOutcome::Busy);
        }
        pauseForLock(waited, waitMs, waiting, result.holder);
    }
}

RecordLock::RecordLock(const FolderHandle &folder, OpenFile file, QByteArray text, int refreshMs)
    : m_folder(folder), m_file(std::move(file)), m_text(std::move(text)), m_refreshMs(refreshMs)
{
    m_refresher = std::thread([this] { refresh(); });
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
        m_folder.discard(lockFileName);
}

bool RecordLock::stillHeld() const
{
    if (!m_folder.version(lockFileName).sameFile(m_file.version()))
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
        m_file.touchedAtMs();
        // Seen where file times cannot be set, or are stamped by each
        // computer's own clock; where it cannot be written, the time alone
        // tells.
        m_file.writeAt(beatText(++beat), off_t(m_text.size()));
    }
}

void RecordLock::clearAttempts(const FolderHandle &folder)
{
    QStringList attempts;
    for (const QString &name : folder.namesStartingWith(lockAttemptPrefix))
        if (!name.startsWith(clockProbePrefix))
            attempts << name;
    if (attempts.isEmpty())
        return;
    // The server's time, from a file of our own made for the purpose.
    const QString probe = clockProbePrefix + QString::fromLatin1(newToken());
    qint64 now = -1;
    {
        const OpenFile file = folder.createExclusive(probe);
        if (file.isOpen()) {
            now = file.touchedAtMs();
            folder.discard(probe);
        }
    }
    for (const QString &name : std::as_const(attempts)) {
        struct stat st;
        if (!folder.look(name, &st) || !S_ISREG(st.st_mode))
            continue;
        Holder holder = holderOf(folder, name);
        const QStringList parts = name.mid(lockAttemptPrefix.size()).split(u'.');
        if (holder.pid == 0 && parts.size() == 3 && parts[1] == thisRun()) {
            // Killed before it was written: its name still says whose it was.
            holder.pid = parts[0].toLongLong();
            holder.host = QSysInfo::machineHostName();
            holder.boot = thisBoot();
        }
        LockSeen seen = seenOf(holder, st, now);
        seen.watched = false;
        if (judgeLock(seen).dead)
            folder.removeIfSame(name, FileVersion::of(st));
    }
}

} // namespace records
