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
#include <memory>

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

QByteArray readBytes(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        fail(QStringLiteral("Impossibile leggere"), path, file.errorString());
    const QByteArray bytes = file.read(file.size());
    if (bytes.size() != file.size())
        fail(QStringLiteral("Impossibile leggere"), path, file.errorString());
    return bytes;
}

} // namespace

QString dataDirectory()
{
    const QString dir = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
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
    QFile file(path);
    if (!file.open(QIODevice::Append))
        fail(QStringLiteral("Impossibile creare o aprire"), path, file.errorString());
}

QString readWhole(const QString &path)
{
    return QString::fromLocal8Bit(readBytes(path));
}

StoreOutcome storeRecord(const QString &directory, const QString &score, const QString &holder)
{
    const QString recordPath = directory + recordFileName;
    const QString holderPath = directory + holderFileName;

    const QString lockPath = directory + QLatin1String("record.lock");
    QLockFile lock(lockPath);
    if (!lock.tryLock(10000))
        fail(QStringLiteral("Impossibile bloccare"), lockPath,
             lock.error() == QLockFile::LockFailedError
                     ? QStringLiteral("un'altra copia del gioco lo tiene occupato")
                     : QStringLiteral("la cartella non è scrivibile"));

    // Another copy of the game may have stored a record since this one started.
    const QByteArray oldRecord = QFile::exists(recordPath) ? readBytes(recordPath) : QByteArray();
    if (textnumber::leadingNumberValue(QString::fromLocal8Bit(oldRecord))
        >= textnumber::strictNumberValue(score))
        return StoreOutcome::BeatenMeanwhile;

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
