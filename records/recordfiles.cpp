// SPDX-FileCopyrightText: 2026 The Quizzolo authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "records/recordfiles.h"

#include "ui/errors.h"
#include "ui/textnumber.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSaveFile>
#include <QStandardPaths>
#include <cerrno>
#include <limits>
#include <memory>
#include <sys/stat.h>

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

// A file's new content, written beside it and not yet in its place.
std::unique_ptr<QSaveFile> writeAside(const QString &path, const QByteArray &content)
{
    auto file = std::make_unique<QSaveFile>(path);
    if (!file->open(QIODevice::WriteOnly))
        fail(QStringLiteral("Impossibile scrivere"), path, file->errorString());
    if (file->write(content) != content.size() || !file->flush())
        fail(QStringLiteral("Impossibile scrivere"), path, file->errorString());
    return file;
}

void putInPlace(QSaveFile &file)
{
    if (!file.commit())
        fail(QStringLiteral("Impossibile sostituire"), file.fileName(), file.errorString());
}

// At most `limit` bytes from the start of the file.
QByteArray readBytes(const QString &path, qint64 limit)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        fail(QStringLiteral("Impossibile leggere"), path, file.errorString());
    const qint64 expected = qMin(file.size(), limit);
    const QByteArray bytes = file.read(expected);
    if (bytes.size() != expected)
        fail(QStringLiteral("Impossibile leggere"), path, file.errorString());
    return bytes;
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

} // namespace

// The XDG rules make a relative XDG_DATA_HOME invalid, to be ignored as if
// unset; Qt would take it relative to the working folder.
static QString appDataLocation()
{
    const QByteArray xdg = qgetenv("XDG_DATA_HOME");
    if (xdg.isEmpty() || QFileInfo(QFile::decodeName(xdg)).isAbsolute())
        return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    qunsetenv("XDG_DATA_HOME");
    const QString dir = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    qputenv("XDG_DATA_HOME", xdg);
    return dir;
}

QString dataDirectory()
{
    const QString dir = appDataLocation();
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
    QFile file(path);
    if (!file.open(QIODevice::Append))
        fail(QStringLiteral("Impossibile creare o aprire"), path, file.errorString());
}

QString readWhole(const QString &path)
{
    return QString::fromLocal8Bit(readBytes(path, maxReadBytes));
}

StoreOutcome storeRecord(const QString &directory, const QString &score, const QString &holder)
{
    const QString recordPath = directory + recordFileName;
    const QString holderPath = directory + holderFileName;

    const QString lockPath = directory + QLatin1String("record.lock");
    // A folder there would look like a lock held for ever.
    if (QFileInfo(lockPath).isDir())
        fail(QStringLiteral("Impossibile bloccare"), lockPath,
             QStringLiteral("al suo posto c'è una cartella"));
    QLockFile lock(lockPath);
    errno = 0;
    if (!lock.tryLock(10000)) {
        const int error = errno;
        fail(QStringLiteral("Impossibile bloccare"), lockPath,
             lock.error() == QLockFile::LockFailedError
                     ? QStringLiteral("un'altra copia del gioco lo tiene occupato")
                     : error ? qt_error_string(error)
                             : QStringLiteral("errore sconosciuto"));
    }

    // Another copy of the game may have stored a record since this one started.
    const bool hadRecord = QFile::exists(recordPath);
    const QString onDisk = hadRecord ? readWhole(recordPath) : QString();
    if (textnumber::leadingNumberValue(onDisk) >= textnumber::strictNumberValue(score))
        return StoreOutcome::BeatenMeanwhile;
    // Kept whole, to be put back if the pair cannot be completed.
    const QByteArray oldRecord
            = hadRecord ? readBytes(recordPath, std::numeric_limits<qint64>::max()) : QByteArray();

    auto newRecord = writeAside(recordPath, oneLine(score));
    auto newHolder = writeAside(holderPath, oneLine(holder));
    putInPlace(*newRecord);
    try {
        putInPlace(*newHolder);
    } catch (...) {
        // Keep score and holder a pair: put the old record back.
        auto restore = writeAside(recordPath, oldRecord);
        restore->commit();
        throw;
    }
    return StoreOutcome::Stored;
}

} // namespace records
