// SPDX-FileCopyrightText: 2026 The Quizzolo authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "records/recordstore.h"

#include "core/errors.h"
#include "core/textnumber.h"
#include "records/folderhandle.h"
#include "records/forecast.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>
#include <cerrno>
#include <fcntl.h>
#include <memory>
#include <optional>
#include <sys/file.h>
#include <unistd.h>

namespace records {

namespace {

QByteArray oneLine(const QString &text)
{
    return text.toLocal8Bit() + "\r\n";
}

QString fresh(const QString &name)
{
    return name + QLatin1String(".new");
}

QString readText(const Place &place)
{
    return QString::fromLocal8Bit(place.folder->readHead(place.name, maxReadBytes));
}

// One file's new content: written beside it, then renamed over it; the new
// file goes again if the rename fails.
void replaceContent(const Place &place, const QByteArray &bytes)
{
    const FolderHandle &folder = *place.folder;
    folder.writeNew(fresh(place.name), bytes, place.name);
    try {
        folder.rename(fresh(place.name), place.name);
    } catch (const QuizError &) {
        ::unlinkat(folder.fd(), QFile::encodeName(fresh(place.name)).constData(), 0);
        throw;
    }
    folder.sync();
}

// The journal's two lines when it is a complete journal; nothing for
// anything else, whatever stands there.
std::optional<std::pair<QByteArray, QByteArray>> readJournal(const FolderHandle &folder)
{
    try {
        return parseJournal(folder.readHead(journalFileName, 4 * maxReadBytes));
    } catch (const QuizError &) {
        return std::nullopt;
    }
}

// What an interrupted store may have left beside the files.
bool leftSomething(const FolderHandle &folder)
{
    struct stat st;
    for (const QString &name : QStringList{journalFileName, fresh(journalFileName),
                                           fresh(recordFileName), fresh(holderFileName)})
        if (folder.look(name, &st))
            return true;
    for (QLatin1String name : {recordFileName, holderFileName}) {
        const Place place = placeOf(folder, name);
        if (place.elsewhere && place.folder->look(fresh(place.name), &st))
            return true;
    }
    return false;
}

// Under the lock: a complete journal is a store to finish; anything else an
// interrupted store left goes. The journal's lines only ever go into the
// folder's own two record files.
void finishPending(const FolderHandle &folder)
{
    struct stat st;
    if (folder.look(journalFileName, &st)) {
        if (const auto lines = readJournal(folder)) {
            replaceContent(placeOf(folder, recordFileName), lines->first);
            replaceContent(placeOf(folder, holderFileName), lines->second);
        }
        folder.remove(journalFileName);
        folder.sync();
    }
    folder.remove(fresh(journalFileName));
    for (QLatin1String name : {recordFileName, holderFileName}) {
        const Place place = placeOf(folder, name);
        place.folder->remove(fresh(place.name));
    }
}

// Finishes a store that was cut short (a kill, a power cut) after its
// journal was in place, or drops one cut short before. A store it cannot
// finish (no right, a full or read-only disk) gives the pair that store
// meant to write, which the game shows and plays against.
std::optional<RecordPair> recoverPendingStore(const FolderHandle &folder)
{
    // A start that finds nothing to do writes nothing, not even the lock.
    if (!leftSomething(folder))
        return std::nullopt;
    try {
        const RecordLock lock(folder, defaultLockWaitMs);
        finishPending(folder);
        return std::nullopt;
    } catch (const QuizError &) {
        const auto lines = readJournal(folder);
        if (!lines)
            return std::nullopt;
        return RecordPair{QString::fromLocal8Bit(lines->first),
                          QString::fromLocal8Bit(lines->second)};
    }
}

// A descriptor closed when it goes out of scope.
struct OpenFile
{
    int fd;
    ~OpenFile() { ::close(fd); }
};

// The whole file becomes these bytes, flushed to the disk; written over the
// old ones before the rest is cut, so that a kill halfway leaves the new
// line's start, not an empty file.
void rewrite(const FolderHandle &folder, const QString &name, int fd, const QByteArray &bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::pwrite(fd, bytes.constData() + done, size_t(bytes.size() - done), done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            folder.fail(QStringLiteral("Impossibile scrivere"), name, n < 0 ? errno : EIO);
        done += n;
    }
    if (::ftruncate(fd, bytes.size()) != 0 || ::fsync(fd) != 0)
        folder.fail(QStringLiteral("Impossibile scrivere"), name, errno);
}

// A folder the player may not write: the two files opened for writing and
// rewritten, the record file first, under a lock on the record file itself.
StoreOutcome storeInPlace(const FolderHandle &folder, qint16 score, const QByteArray &record,
                          const QByteArray &holder, int lockWaitMs)
{
    const OpenFile recordFile{folder.openExisting(recordFileName, O_RDWR)};
    QElapsedTimer waited;
    waited.start();
    while (::flock(recordFile.fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno != EWOULDBLOCK && errno != EINTR)
            folder.fail(QStringLiteral("Impossibile bloccare"), recordFileName, errno);
        if (waited.elapsed() >= lockWaitMs)
            folder.fail(QStringLiteral("Impossibile bloccare"), recordFileName,
                        QStringLiteral("un'altra copia del gioco lo tiene occupato"));
        QThread::msleep(100);
    }
    QByteArray current(maxReadBytes, Qt::Uninitialized);
    const ssize_t n = ::pread(recordFile.fd, current.data(), size_t(current.size()), 0);
    if (n < 0)
        folder.fail(QStringLiteral("Impossibile leggere"), recordFileName, errno);
    current.truncate(n);
    if (!beatsRecord(score, QString::fromLocal8Bit(current)))
        return StoreOutcome::BeatenMeanwhile;
    if (const QString problem = storeProblem(folder); !problem.isEmpty())
        throw QuizError(problem);
    const OpenFile holderFile{folder.openExisting(holderFileName, O_RDWR)};
    rewrite(folder, recordFileName, recordFile.fd, record);
    rewrite(folder, holderFileName, holderFile.fd, holder);
    return StoreOutcome::Stored;
}

} // namespace

Opening openRecord(const RecordFolder &folder)
{
    Opening opening;
    if (!folder.usable()) {
        opening.warning = folder.problem();
        return opening;
    }
    // Nothing another user put in the folder, nor the administrator's
    // mistakes, may keep the player from playing.
    bool lenient = folder.origin() == RecordFolder::Origin::System;
    std::unique_ptr<FolderHandle> handle;
    try {
        handle = std::make_unique<FolderHandle>(folder.path());
    } catch (const QuizError &e) {
        if (!lenient)
            throw;
        opening.warning = e.message();
        return opening;
    }
    lenient = lenient || handle->shared();
    if (const auto pending = recoverPendingStore(*handle)) {
        opening.pair = *pending;
    } else {
        try {
            const Place record = placeOf(*handle, recordFileName);
            const Place holder = placeOf(*handle, holderFileName);
            // An existing file is only read: another pupil's file in a
            // shared folder may be read-only to this one.
            record.folder->createIfMissing(record.name);
            holder.folder->createIfMissing(holder.name);
            opening.pair = {readText(record), readText(holder)};
        } catch (const QuizError &e) {
            if (!lenient)
                throw;
            opening.pair = {};
            opening.warning = storeProblem(*handle);
            if (opening.warning.isEmpty())
                opening.warning = e.message();
            return opening;
        }
    }
    if (const QString tooLong = nameTooLong(folder.path()); !tooLong.isEmpty())
        opening.warning = tooLong;
    else
        opening.warning = storeProblem(*handle);
    return opening;
}

bool beatsRecord(qint16 score, const QString &recordText)
{
    return score > textnumber::leadingNumberValue(recordText);
}

StoreOutcome storeRecord(const RecordFolder &folder, qint16 score, const QString &holder,
                         int lockWaitMs)
{
    const QByteArray newRecord = oneLine(QString::number(score));
    const QByteArray newHolder = oneLine(holder);
    // The player learns what became of the record when a step fails.
    bool journalled = false;
    try {
        if (!folder.usable())
            throw QuizError(folder.problem());
        if (const QString tooLong = nameTooLong(folder.path()); !tooLong.isEmpty())
            throw QuizError(tooLong);
        const FolderHandle handle(folder.path());
        if (writesInPlace(handle))
            return storeInPlace(handle, score, newRecord, newHolder, lockWaitMs);
        const RecordLock lock(handle, lockWaitMs);
        // A step that fails for a reason the start foretold says it as the
        // start did.
        const auto foretold = [&](const QuizError &e) {
            const QString problem = storeProblem(handle, true);
            return QuizError(problem.isEmpty() ? e.message() : problem);
        };
        const Place record = placeOf(handle, recordFileName);
        const Place holderFile = placeOf(handle, holderFileName);
        QString onDisk;
        try {
            finishPending(handle);
            // Another copy of the game may have stored a record since this
            // one started.
            struct stat st;
            if (record.folder->look(record.name, &st))
                onDisk = readText(record);
        } catch (const QuizError &e) {
            throw foretold(e);
        }
        if (!beatsRecord(score, onDisk))
            return StoreOutcome::BeatenMeanwhile;
        // What would fail after the journal is in place fails now, so that
        // no journal waits for a start that cannot finish it either.
        if (const QString problem = storeProblem(handle, true); !problem.isEmpty())
            throw QuizError(problem);

        // Both new lines go to the journal first: from the moment it is in
        // place, a start after a kill finishes this store; before it, nothing
        // changed.
        handle.writeNew(fresh(journalFileName), journalText(newRecord, newHolder), QString());
        handle.rename(fresh(journalFileName), journalFileName);
        journalled = true;
        handle.sync();

        replaceContent(record, newRecord);
        replaceContent(holderFile, newHolder);
        handle.remove(journalFileName);
        handle.sync();
    } catch (const QuizError &e) {
        throw QuizError(e.message()
                        + (journalled ? QStringLiteral("\nIl record è salvato nel diario "
                                                       "«%1» e sarà completato al prossimo "
                                                       "avvio in cui il disco lo permette.")
                                                .arg(QDir::toNativeSeparators(folder.journalPath()))
                                      : QStringLiteral("\nIl record non è stato registrato.")));
    }
    return StoreOutcome::Stored;
}

} // namespace records
