// SPDX-FileCopyrightText: 2026 The Quizzolo authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "records/recordfiles.h"

#include "core/errors.h"
#include "core/textnumber.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSettings>
#include <QStandardPaths>
#include <QSysInfo>
#include <cerrno>
#include <climits>
#include <csignal>
#include <fcntl.h>
#include <limits>
#include <memory>
#include <optional>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>
#include <utility>

namespace records {

namespace {

[[noreturn]] void fail(const QString &what, const QString &path, const QString &reason)
{
    throw QuizError(QStringLiteral("%1 il file «%2»: %3")
                            .arg(what, QDir::toNativeSeparators(path), reason));
}

QByteArray oneLine(const QString &text)
{
    return text.toLocal8Bit() + "\r\n";
}

// The file's content goes where the file is, or where its symbolic link
// points: a store replaces the target's content and keeps the link.
QString contentPath(const QString &path)
{
    const QFileInfo info(path);
    if (!info.isSymLink())
        return path;
    const QString target = info.canonicalFilePath();
    return target.isEmpty() ? info.symLinkTarget() : target;
}

QString folderOf(const QString &path)
{
    return QFileInfo(path).absolutePath();
}

// A file a store writes keeps the mode and group of the one it replaces, so
// that in a folder a class shares every pupil of the group can go on using
// it; a new file in a setgid folder (a shared one) is group-writable.
void shareLike(int fd, const QString &replaced, const QString &folder)
{
    struct stat old;
    if (::stat(QFile::encodeName(replaced).constData(), &old) == 0 && S_ISREG(old.st_mode)) {
        if (::fchown(fd, uid_t(-1), old.st_gid) != 0) {
            // Not a member of that group: the file keeps the folder's.
        }
        ::fchmod(fd, old.st_mode & 0777);
        return;
    }
    struct stat dir, now;
    if (::stat(QFile::encodeName(folder).constData(), &dir) == 0 && (dir.st_mode & S_ISGID)
        && ::fstat(fd, &now) == 0)
        ::fchmod(fd, (now.st_mode & 0777) | S_IRGRP | S_IWGRP);
}

// Written whole and flushed to the disk before it is closed; it takes the
// mode and group of `like` (see shareLike).
void writeDurably(const QString &path, const QByteArray &bytes, const QString &like)
{
    const QByteArray native = QFile::encodeName(path);
    const int fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0)
        fail(QStringLiteral("Impossibile scrivere"), path, qt_error_string(errno));
    shareLike(fd, like, QFileInfo(path).absolutePath());
    // A half-written file goes: nothing is left behind.
    const auto abandon = [&](int error, bool open) {
        if (open)
            ::close(fd);
        ::unlink(native.constData());
        fail(QStringLiteral("Impossibile scrivere"), path, qt_error_string(error));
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

void moveInPlace(const QString &from, const QString &to)
{
    if (::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0)
        fail(QStringLiteral("Impossibile sostituire"), to, qt_error_string(errno));
}

// A rename or a removal in the folder reaches the disk.
void syncFolder(const QString &folder)
{
    const int fd
            = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const int synced = fd < 0 ? -1 : ::fsync(fd);
    const int error = errno;
    if (fd >= 0)
        ::close(fd);
    if (synced != 0 && error != EINVAL) // some file systems cannot sync a folder
        throw QuizError(QStringLiteral("Impossibile aggiornare la cartella «%1»: %2")
                                .arg(QDir::toNativeSeparators(folder), qt_error_string(error)));
}

void removeIfThere(const QString &path)
{
    if (::unlink(QFile::encodeName(path).constData()) != 0 && errno != ENOENT)
        fail(QStringLiteral("Impossibile eliminare"), path, qt_error_string(errno));
}

// One file's new content: written beside it, then renamed over it.
void replaceContent(const QString &path, const QByteArray &bytes)
{
    const QString target = contentPath(path);
    writeDurably(target + QLatin1String(".new"), bytes, target);
    moveInPlace(target + QLatin1String(".new"), target);
    syncFolder(folderOf(target));
}

// The journal holds both new lines; it is written aside and renamed into
// place, so it is either complete or missing.
constexpr QByteArrayView journalHeader = "QUIZZOLO RECORD JOURNAL 1\n";

QByteArray journalText(const QByteArray &record, const QByteArray &holder)
{
    return journalHeader.toByteArray() + QByteArray::number(record.size()) + '\n' + record
            + QByteArray::number(holder.size()) + '\n' + holder + "END\n";
}

// Both lines of a complete journal; nothing for anything else.
std::optional<std::pair<QByteArray, QByteArray>> parseJournal(const QByteArray &text)
{
    if (!text.startsWith(journalHeader))
        return std::nullopt;
    qsizetype at = journalHeader.size();
    const auto part = [&]() -> std::optional<QByteArray> {
        const qsizetype end = text.indexOf('\n', at);
        if (end <= at || end - at > 9)
            return std::nullopt;
        const QByteArray digits = text.mid(at, end - at);
        for (char c : digits)
            if (c < '0' || c > '9')
                return std::nullopt;
        const qsizetype length = digits.toLongLong();
        if (length > text.size() - (end + 1))
            return std::nullopt;
        at = end + 1 + length;
        return text.mid(end + 1, length);
    };
    const auto record = part();
    if (!record)
        return std::nullopt;
    const auto holder = part();
    if (!holder || text.mid(at) != "END\n")
        return std::nullopt;
    return std::make_pair(*record, *holder);
}

// What stands at the path, in words, when it is neither missing nor a
// regular file nor a folder (a folder fails at opening with its own reason).
QString oddKind(const QString &path)
{
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return QString();
    if (S_ISFIFO(st.st_mode))
        return QStringLiteral("è una FIFO (pipe con nome), non un file normale");
    if (S_ISSOCK(st.st_mode))
        return QStringLiteral("è un socket, non un file normale");
    if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode))
        return QStringLiteral("è un dispositivo, non un file normale");
    return QString();
}

// The XDG rules make a relative XDG_DATA_HOME invalid, to be ignored as if
// unset; Qt would take it relative to the working folder.
QString appDataLocation()
{
    const QByteArray xdg = qgetenv("XDG_DATA_HOME");
    if (xdg.isEmpty() || QFileInfo(QFile::decodeName(xdg)).isAbsolute())
        return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    qunsetenv("XDG_DATA_HOME");
    const QString dir = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    qputenv("XDG_DATA_HOME", xdg);
    return dir;
}

// The record folder the computer's administrator set for every user:
// RecordFolder= in Quizzolo/Quizzolo.conf under the system's configuration
// folders (XDG_CONFIG_DIRS, /etc/xdg when unset), the first that sets it.
QString sharedFolderSetting()
{
    QString dirs = qEnvironmentVariable("XDG_CONFIG_DIRS");
    if (dirs.isEmpty())
        dirs = QStringLiteral("/etc/xdg");
    for (const QString &base : dirs.split(u':', Qt::SkipEmptyParts)) {
        const QString conf = base + QLatin1String("/Quizzolo/Quizzolo.conf");
        if (!QFileInfo(base).isAbsolute() || !QFileInfo(conf).isFile())
            continue;
        const QSettings settings(conf, QSettings::IniFormat);
        const QString folder = settings.value(QStringLiteral("RecordFolder")).toString();
        if (folder.isEmpty())
            continue;
        if (!QFileInfo(folder).isAbsolute())
            throw QuizError(QStringLiteral("La cartella del record «%1» scritta in «%2» non è un "
                                           "percorso completo")
                                    .arg(folder, QDir::toNativeSeparators(conf)));
        return folder;
    }
    return QString();
}

} // namespace

QString dataDirectory()
{
    const QString shared = sharedFolderSetting();
    const QString dir = shared.isEmpty() ? appDataLocation() : shared;
    if (dir.isEmpty())
        throw QuizError(QStringLiteral("Non trovo una cartella in cui tenere il record."));
    errno = 0;
    if (!QDir().mkpath(dir)) {
        const int error = errno;
        const QFileInfo taken(dir);
        const QString reason = taken.exists() && !taken.isDir()
                ? QStringLiteral("al suo posto c'è un file")
                : qt_error_string(error);
        throw QuizError(QStringLiteral("Impossibile creare la cartella «%1» per il record: %2")
                                .arg(QDir::toNativeSeparators(dir), reason));
    }
    return dir.endsWith(u'/') ? dir : dir + u'/';
}

void ensureExists(const QString &path)
{
    if (const QString odd = oddKind(path); !odd.isEmpty())
        fail(QStringLiteral("Impossibile usare"), path, odd);
    // An existing file is only read: another pupil's file in a shared
    // folder may be read-only to this one.
    const QFileInfo info(path);
    if (info.exists() && !info.isDir())
        return;
    const int fd = ::open(QFile::encodeName(path).constData(),
                          O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
    if (fd < 0)
        fail(QStringLiteral("Impossibile creare o aprire"), path, qt_error_string(errno));
    shareLike(fd, QString(), info.absolutePath());
    ::close(fd);
}

QString readWhole(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        fail(QStringLiteral("Impossibile leggere"), path, file.errorString());
    const qint64 expected = qMin(file.size(), maxReadBytes);
    const QByteArray bytes = file.read(expected);
    if (bytes.size() != expected)
        fail(QStringLiteral("Impossibile leggere"), path, file.errorString());
    return QString::fromLocal8Bit(bytes);
}

namespace {

QString journalPath(const QString &directory)
{
    return directory + journalFileName;
}

// What an interrupted store may have left beside the files.
QStringList leftovers(const QString &directory)
{
    return {journalPath(directory) + QLatin1String(".new"),
            contentPath(recordPath(directory)) + QLatin1String(".new"),
            contentPath(holderPath(directory)) + QLatin1String(".new")};
}

// A lock file that names no process (a kill while it was written) is dead
// once older than this; a lock of another computer (a network folder) once
// older than any store can take.
constexpr qint64 unnamedLockMs = 5000;
constexpr qint64 otherHostLockMs = 10 * 60 * 1000;

// Clears a lock whose holder is known to be gone and that QLockFile cannot
// judge: it names no process, or names another computer and is far older
// than a store. A live holder's lock on this computer is QLockFile's to
// judge (same host and no such process), never by age.
void clearDeadLock(const QString &lockPath)
{
    QFile file(lockPath);
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QList<QByteArray> lines = file.read(1024).split('\n');
    file.close();
    const qint64 age = QFileInfo(lockPath).lastModified().msecsTo(QDateTime::currentDateTime());
    const qint64 pid = lines.size() >= 3 ? lines[0].toLongLong() : 0;
    const bool named = pid > 0 && pid <= std::numeric_limits<pid_t>::max();
    const bool elsewhere = named && !lines[2].isEmpty()
            && QString::fromUtf8(lines[2]) != QSysInfo::machineHostName();
    // QLockFile would take over a gone process's lock too, but it must open
    // the file for writing first, which another pupil's lock does not allow.
    const bool gone = named && !elsewhere && ::kill(pid_t(pid), 0) != 0 && errno == ESRCH;
    if ((!named && age > unnamedLockMs) || (elsewhere && age > otherHostLockMs) || gone)
        ::unlink(QFile::encodeName(lockPath).constData());
}

// The lock that other copies of the game share, held until destroyed.
std::unique_ptr<QLockFile> lockFolder(const QString &directory)
{
    const QString lockPath = directory + QLatin1String("record.lock");
    // A folder there would look like a lock held for ever; a FIFO would hang.
    if (QFileInfo(lockPath).isDir())
        fail(QStringLiteral("Impossibile bloccare"), lockPath,
             QStringLiteral("al suo posto c'è una cartella"));
    if (const QString odd = oddKind(lockPath); !odd.isEmpty())
        fail(QStringLiteral("Impossibile bloccare"), lockPath, odd);
    auto lock = std::make_unique<QLockFile>(lockPath);
    lock->setStaleLockTime(0);
    QElapsedTimer waited;
    waited.start();
    bool locked = false;
    do {
        clearDeadLock(lockPath);
        errno = 0;
        locked = lock->tryLock(100);
    } while (!locked && lock->error() == QLockFile::LockFailedError
             && waited.elapsed() < lockWaitMs);
    if (!locked) {
        const int error = errno;
        qint64 pid = 0;
        QString host, app;
        QString reason = error ? qt_error_string(error) : QStringLiteral("errore sconosciuto");
        if (lock->error() == QLockFile::LockFailedError)
            reason = lock->getLockInfo(&pid, &host, &app)
                    ? QStringLiteral("lo tiene occupato un'altra copia del gioco (processo %1 su "
                                     "«%2»)")
                              .arg(pid)
                              .arg(host)
                    : QStringLiteral("un'altra copia del gioco lo tiene occupato");
        fail(QStringLiteral("Impossibile bloccare"), lockPath, reason);
    }
    return lock;
}

// The journal's two lines when it is complete; read with a bound, and never
// opened when it is not a regular file.
std::optional<std::pair<QByteArray, QByteArray>> readJournal(const QString &journal)
{
    if (const QString odd = oddKind(journal); !odd.isEmpty())
        fail(QStringLiteral("Impossibile usare"), journal, odd);
    QFile file(journal);
    if (!file.open(QIODevice::ReadOnly))
        fail(QStringLiteral("Impossibile leggere"), journal, file.errorString());
    return parseJournal(file.read(4 * maxReadBytes));
}

// Under the lock: a complete journal is a store to finish; anything else an
// interrupted store left goes.
void finishPending(const QString &directory)
{
    const QString journal = journalPath(directory);
    if (QFileInfo::exists(journal)) {
        const auto lines = readJournal(journal);
        if (lines) {
            replaceContent(recordPath(directory), lines->first);
            replaceContent(holderPath(directory), lines->second);
        }
        removeIfThere(journal);
        syncFolder(directory);
    }
    for (const QString &left : leftovers(directory))
        removeIfThere(left);
}

// A record file must be a plain file (or missing) for a store to replace it.
void checkReplaceable(const QString &path)
{
    const QFileInfo info(contentPath(path));
    if (info.isDir())
        fail(QStringLiteral("Impossibile sostituire"), path, QStringLiteral("è una cartella"));
    if (const QString odd = oddKind(path); !odd.isEmpty())
        fail(QStringLiteral("Impossibile sostituire"), path, odd);
}

// Every name a store creates, replaces or removes.
QStringList storeNames(const QString &directory)
{
    return QStringList{directory + QLatin1String("record.lock"), journalPath(directory),
                       contentPath(recordPath(directory)), contentPath(holderPath(directory))}
    + leftovers(directory);
}

// A name of the store's that the system cannot take (the whole path or one
// of its parts too long); empty when all fit.
QString nameTooLong(const QString &directory)
{
    for (const QString &path : storeNames(directory)) {
        const QFileInfo info(path);
        const long nameMax
                = ::pathconf(QFile::encodeName(info.absolutePath()).constData(), _PC_NAME_MAX);
        if (QFile::encodeName(path).size() >= PATH_MAX
            || QFile::encodeName(info.fileName()).size() > (nameMax > 0 ? nameMax : NAME_MAX))
            return path;
    }
    return QString();
}

// A path of thousands of characters, cut in the middle for a box.
QString shortened(const QString &path)
{
    const QString native = QDir::toNativeSeparators(path);
    return native.size() <= 120 ? native : native.left(50) + u'…' + native.right(50);
}

QString tooLongReport(const QString &directory)
{
    return QStringLiteral("Il percorso della cartella «%1» (%2 caratteri) è troppo lungo per i "
                          "file del record")
            .arg(shortened(directory))
            .arg(directory.size());
}

} // namespace

QString storeProblem(const QString &directory)
{
    if (!nameTooLong(directory).isEmpty())
        return tooLongReport(directory);
    const QString record = contentPath(recordPath(directory));
    const QString holder = contentPath(holderPath(directory));
    QStringList folders{directory};
    for (const QString &file : {record, holder})
        if (!folders.contains(folderOf(file) + u'/'))
            folders.append(folderOf(file) + u'/');
    for (const QString &folder : std::as_const(folders)) {
        const QByteArray native = QFile::encodeName(folder);
        if (::access(native.constData(), W_OK | X_OK) != 0)
            return QStringLiteral("Nella cartella «%1» non si può scrivere: %2")
                    .arg(shortened(folder), qt_error_string(errno));
        // A file system that gives no sizes (f_blocks 0) is not taken as full.
        struct statvfs disk;
        if (::statvfs(native.constData(), &disk) == 0 && disk.f_blocks > 0
            && (::geteuid() == 0 ? disk.f_bfree : disk.f_bavail) == 0)
            return QStringLiteral("Il disco della cartella «%1» è pieno").arg(shortened(folder));
    }
    // In a folder with the sticky bit (as /tmp) only a file's owner may
    // replace it.
    for (const QString &file : {record, holder}) {
        struct stat folder, st;
        if (::geteuid() != 0 && ::stat(QFile::encodeName(folderOf(file)).constData(), &folder) == 0
            && (folder.st_mode & S_ISVTX) && folder.st_uid != ::geteuid()
            && ::stat(QFile::encodeName(file).constData(), &st) == 0 && st.st_uid != ::geteuid())
            return QStringLiteral("Il file «%1» è di un altro utente e la sua cartella permette "
                                  "di sostituirlo solo a lui")
                    .arg(shortened(file));
    }
    return QString();
}

std::optional<RecordPair> recoverPendingStore(const QString &directory)
{
    const QString journal = journalPath(directory);
    bool pending = QFileInfo::exists(journal);
    for (const QString &left : leftovers(directory))
        pending = pending || QFileInfo::exists(left);
    // A start that finds nothing to do writes nothing, not even the lock.
    if (!pending)
        return std::nullopt;
    try {
        const auto lock = lockFolder(directory);
        finishPending(directory);
        return std::nullopt;
    } catch (const QuizError &) {
        // A store this start cannot finish (no right, a full or read-only
        // disk, a lock it cannot take): the game plays with the pair that
        // store meant to write, and the first start or store that can,
        // finishes it. Without a complete journal the files are the pair.
        if (!QFileInfo::exists(journal))
            return std::nullopt;
        const auto lines = readJournal(journal);
        if (!lines)
            return std::nullopt;
        return RecordPair{QString::fromLocal8Bit(lines->first.left(maxReadBytes)),
                          QString::fromLocal8Bit(lines->second.left(maxReadBytes))};
    }
}

bool beatsRecord(qint16 score, const QString &recordText)
{
    return score > textnumber::leadingNumberValue(recordText);
}

StoreOutcome storeRecord(const QString &directory, qint16 score, const QString &holder)
{
    const QString recordFile = recordPath(directory);
    const QString holderFile = holderPath(directory);
    const QString journal = journalPath(directory);
    const QByteArray newRecord = oneLine(QString::number(score));
    const QByteArray newHolder = oneLine(holder);
    // The player learns what became of the record when a step fails.
    bool journalled = false;
    try {
        if (!nameTooLong(directory).isEmpty())
            throw QuizError(tooLongReport(directory));
        const auto lock = lockFolder(directory);
        finishPending(directory);

        // Another copy of the game may have stored a record since this one
        // started.
        if (!beatsRecord(score, QFileInfo::exists(recordFile) ? readWhole(recordFile) : QString()))
            return StoreOutcome::BeatenMeanwhile;
        checkReplaceable(recordFile);
        checkReplaceable(holderFile);
        // What would fail after the journal is in place fails now, so that
        // no journal waits for a start that cannot finish it either.
        if (const QString problem = storeProblem(directory); !problem.isEmpty())
            throw QuizError(problem);

        // Both new lines go to the journal first: from the moment it is in
        // place, a start after a kill finishes this store; before it, nothing
        // changed.
        writeDurably(journal + QLatin1String(".new"), journalText(newRecord, newHolder), journal);
        moveInPlace(journal + QLatin1String(".new"), journal);
        journalled = true;
        syncFolder(directory);

        replaceContent(recordFile, newRecord);
        replaceContent(holderFile, newHolder);
        removeIfThere(journal);
        syncFolder(directory);
    } catch (const QuizError &e) {
        throw QuizError(e.message()
                        + (journalled ? QStringLiteral("\nIl record è salvato nel diario "
                                                       "«%1» e sarà completato al prossimo "
                                                       "avvio in cui il disco lo permette.")
                                                .arg(QDir::toNativeSeparators(journal))
                                      : QStringLiteral("\nIl record non è stato registrato.")));
    }
    return StoreOutcome::Stored;
}

} // namespace records
