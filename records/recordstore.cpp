// SPDX-FileCopyrightText: 2026 The Quizzolo authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "records/recordstore.h"

#include "core/errors.h"
#include "core/textnumber.h"
#include "records/folderhandle.h"
#include "records/forecast.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <limits>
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

QString readText(const Place &place)
{
    return QString::fromLocal8Bit(place.folder->readHead(place.name, maxReadBytes));
}

void replaceContent(const Place &place, const QByteArray &bytes)
{
    place.folder->replace(place.name, bytes);
    place.folder->sync();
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
    for (const QString &name : QStringList{journalFileName, freshName(journalFileName),
                                           freshName(recordFileName), freshName(holderFileName)})
        if (folder.look(name, &st))
            return true;
    for (QLatin1String name : {recordFileName, holderFileName}) {
        const Place place = placeOf(folder, name);
        if (place.elsewhere && place.folder->look(freshName(place.name), &st))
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
    folder.remove(freshName(journalFileName));
    RecordLock::clearAttempts(folder);
    for (QLatin1String name : {recordFileName, holderFileName}) {
        const Place place = placeOf(folder, name);
        place.folder->remove(freshName(place.name));
    }
}

// A record file's text; empty when it is missing.
QString readIfThere(const Place &place)
{
    struct stat st;
    return place.folder->look(place.name, &st) ? readText(place) : QString();
}

QDateTime modified(const FileVersion &version)
{
    return QDateTime::fromMSecsSinceEpoch(qint64(version.modified.tv_sec) * 1000
                                          + version.modified.tv_nsec / 1000000);
}

} // namespace

PairOnDisk readPair(const FolderHandle &folder)
{
    const Place record = placeOf(folder, recordFileName);
    const Place holder = placeOf(folder, holderFileName);
    for (int tries = 1;; ++tries) {
        struct stat st;
        if (const auto lines = readJournal(folder); lines && folder.look(journalFileName, &st))
            return {{QString::fromLocal8Bit(lines->first), QString::fromLocal8Bit(lines->second)},
                    modified(FileVersion::of(st)),
                    true,
                    {}};
        const FileVersion recordBefore = record.folder->version(record.name);
        const FileVersion holderBefore = holder.folder->version(holder.name);
        PairOnDisk read{{readIfThere(record), readIfThere(holder)}, QDateTime(), false, {}};
        if ((record.folder->version(record.name) == recordBefore
             && holder.folder->version(holder.name) == holderBefore
             && !folder.look(journalFileName, &st))
            || tries == 100) {
            for (const FileVersion *file : {&recordBefore, &holderBefore})
                if (file->there && (read.storedAt.isNull() || modified(*file) > read.storedAt))
                    read.storedAt = modified(*file);
            return read;
        }
    }
}

QString hiddenLink(const FolderHandle &folder)
{
    // Only where the files are rewritten in place can a pupil's second name
    // reach a file of the player's own.
    if (!writesInPlace(folder))
        return QString();
    for (QLatin1String name : {recordFileName, holderFileName})
        if (struct stat st; folder.look(name, &st) && st.st_nlink != 1)
            return QStringLiteral("%1 %2").arg(
                    name,
                    QCoreApplication::translate("RecordStore",
                                                "ha anche un altro nome (un collegamento fisico)"));
    return QString();
}

PairOnDisk readShown(const FolderHandle &folder)
{
    PairOnDisk read = readPair(folder);
    read.hidden = hiddenLink(folder);
    if (!read.hidden.isEmpty())
        read.pair = RecordPair();
    return read;
}

PairOnDisk readRecord(const RecordFolder &folder)
{
    if (!folder.usable())
        throw QuizError(folder.problem());
    return readShown(FolderHandle(folder.path()));
}

namespace {

// The pair in play as it stands, without the lock: that of a complete
// journal (a store under way, or one cut short), else the two files read
// as one pair: read again while a store replaces them meanwhile.
RecordPair pairInPlay(const FolderHandle &folder)
{
    return readPair(folder).pair;
}

// Finishes a store that was cut short (a kill, a power cut) after its
// journal was in place, or drops one cut short before, when the lock is
// free at once: a start never waits for it. A store it cannot finish (no
// right, a full or read-only disk, another copy's lock) is finished by a
// later start or store.
void recoverPendingStore(const FolderHandle &folder)
{
    // A start that finds nothing to do writes nothing, not even the lock.
    if (!leftSomething(folder))
        return;
    try {
        if (const LockAttempt taken = RecordLock::take(folder, 0); taken.lock)
            finishPending(folder);
    } catch (const QuizError &) {
    }
}

// The whole file becomes these bytes, flushed to the disk.
void rewrite(const FolderHandle &folder, const QString &name, const OpenFile &file,
             const QByteArray &bytes)
{
    if (const int error = file.rewrite(bytes))
        folder.fail(QCoreApplication::translate("RecordStore", "Impossibile scrivere"), name,
                    error);
}

// A file to rewrite in place: never through a link, and only one with no
// other name, which a pupil may have given it to reach a file of the
// player's own.
OpenFile openInPlace(const FolderHandle &folder, const QString &name)
{
    OpenFile file = folder.openExisting(name, O_RDWR, true);
    struct stat st;
    if (!file.stat(&st) || st.st_nlink != 1)
        folder.fail(QCoreApplication::translate("RecordStore", "Impossibile scrivere"), name,
                    QCoreApplication::translate("RecordStore",
                                                "ha anche un altro nome (un collegamento fisico)"));
    return file;
}

// A folder the player may not write: the two files opened for writing and
// rewritten, the record file first, under a lock on the record file itself.
StoreOutcome storeInPlace(const FolderHandle &folder, qint16 score, const QByteArray &record,
                          const QByteArray &holder, int lockWaitMs, const WaitingNote &waiting)
{
    const OpenFile recordFile = openInPlace(folder, recordFileName);
    QElapsedTimer waited;
    waited.start();
    while (const int error = recordFile.tryLock()) {
        if (error != EWOULDBLOCK && error != EINTR)
            folder.fail(QCoreApplication::translate("RecordStore", "Impossibile bloccare"),
                        recordFileName, error);
        if (waited.elapsed() >= lockWaitMs)
            folder.fail(QCoreApplication::translate("RecordStore", "Impossibile bloccare"),
                        recordFileName,
                        QCoreApplication::translate(
                                "RecordStore",
                                "un'altra copia del gioco, o un altro programma, lo tiene "
                                "bloccato"));
        pauseForLock(waited, lockWaitMs, waiting,
                     QCoreApplication::translate("RecordStore", "il file «%1» è bloccato")
                             .arg(recordFileName));
    }
    const auto current = recordFile.readHead(maxReadBytes);
    if (!current)
        folder.fail(QCoreApplication::translate("RecordStore", "Impossibile leggere"),
                    recordFileName, errno);
    if (!beatsRecord(score, QString::fromLocal8Bit(*current)))
        return StoreOutcome::BeatenMeanwhile;
    if (const QString problem = storeProblem(folder); !problem.isEmpty())
        throw QuizError(problem);
    const OpenFile holderFile = openInPlace(folder, holderFileName);
    rewrite(folder, recordFileName, recordFile, record);
    rewrite(folder, holderFileName, holderFile, holder);
    return StoreOutcome::Stored;
}

// A store's steps in the folder; throws QuizError, with `journalled` set
// once the folder's journal holds the pair.
StoreOutcome storeNow(const RecordFolder &folder, qint16 score, const QByteArray &newRecord,
                      const QByteArray &newHolder, int lockWaitMs, const WaitingNote &waiting,
                      bool &journalled)
{
    if (!folder.usable())
        throw QuizError(folder.problem());
    if (const QString tooLong = nameTooLong(folder.path()); !tooLong.isEmpty())
        throw QuizError(tooLong);
    const FolderHandle handle(folder.path());
    // The share may have gone since the start: never store underneath.
    if (const QString wrongDisk = diskProblem(folder.path(), folder.expectedDisk(), handle.disk());
        !wrongDisk.isEmpty())
        throw QuizError(wrongDisk);
    if (writesInPlace(handle))
        return storeInPlace(handle, score, newRecord, newHolder, lockWaitMs, waiting);
    // A step that fails for a reason the start foretold says it as the
    // start did.
    const auto foretold = [&](const QuizError &e, bool lockHeld) {
        const QString problem = storeProblem(handle, lockHeld);
        return QuizError(problem.isEmpty() ? e.message() : problem);
    };
    // The record only grows: a score that does not beat the pair in play
    // now never will, and its store is done without waiting for a lock.
    try {
        if (!beatsRecord(score, pairInPlay(handle).record))
            return StoreOutcome::BeatenMeanwhile;
    } catch (const QuizError &e) {
        throw foretold(e, false);
    }
    const LockAttempt taken = RecordLock::take(handle, lockWaitMs, waiting);
    if (!taken.lock)
        throw QuizError(lockFailure(handle, taken));
    const RecordLock &lock = *taken.lock;
    const Place record = placeOf(handle, recordFileName);
    const Place holderFile = placeOf(handle, holderFileName);
    try {
        finishPending(handle);
        // Another copy of the game may have stored a record meanwhile.
        if (!beatsRecord(score, readIfThere(record)))
            return StoreOutcome::BeatenMeanwhile;
    } catch (const QuizError &e) {
        throw foretold(e, true);
    }
    // What would fail after the journal is in place fails now, so that
    // no journal waits for a start that cannot finish it either.
    if (const QString problem = storeProblem(handle, true); !problem.isEmpty())
        throw QuizError(problem);

    // The new files first, then both lines in the journal: from the
    // moment it is in place, a start after a kill finishes this store;
    // before it, nothing changed and what was written goes.
    const auto dropNew = [&] {
        for (const Place *place : {&record, &holderFile})
            place->folder->discard(freshName(place->name));
    };
    const QString lockLost
            = QCoreApplication::translate("RecordStore",
                                          "Il blocco «%1» è stato tolto o sostituito durante la "
                                          "registrazione (da un'altra "
                                          "copia del gioco o da un compagno)")
                      .arg(QDir::toNativeSeparators(folder.lockPath()));
    try {
        record.folder->writeNew(freshName(record.name), newRecord, record.name);
        holderFile.folder->writeNew(freshName(holderFile.name), newHolder, holderFile.name);
        handle.writeNew(freshName(journalFileName), journalText(newRecord, newHolder), QString());
        // Another copy that took the lock meanwhile may be storing too.
        if (!lock.stillHeld()) {
            handle.remove(freshName(journalFileName));
            throw QuizError(lockLost);
        }
        handle.rename(freshName(journalFileName), journalFileName);
    } catch (const QuizError &) {
        dropNew();
        throw;
    }
    journalled = true;
    handle.sync();

    try {
        record.folder->rename(freshName(record.name), record.name);
        holderFile.folder->rename(freshName(holderFile.name), holderFile.name);
        for (const Place *place : {&record, &holderFile})
            place->folder->sync();
    } catch (const QuizError &) {
        dropNew(); // the journal holds the pair
        throw;
    }
    // Stored is said only of the pair read back from the disk.
    for (const auto &[place, bytes] :
         {std::pair{&record, newRecord}, std::pair{&holderFile, newHolder}})
        if (place->folder->readHead(place->name, maxReadBytes) != bytes)
            throw QuizError(
                    QCoreApplication::translate(
                            "RecordStore",
                            "Il file «%1» non contiene il record appena scritto: "
                            "lo ha cambiato qualcun altro durante la registrazione")
                            .arg(QDir::toNativeSeparators(place->folder->pathOf(place->name))));
    if (!lock.stillHeld())
        throw QuizError(lockLost);
    // Should this removal not reach the disk, the next start finishes
    // the journal again, to the same pair.
    handle.remove(journalFileName);
    return StoreOutcome::Stored;
}

// A class folder's store that cannot finish now is kept in the player's own
// data folder, one file a folder, in the journal's form.
QString keptName(const RecordFolder &folder)
{
    return QLatin1String("pending-")
            + QString::fromLatin1(QCryptographicHash::hash(QFile::encodeName(folder.intendedPath()),
                                                           QCryptographicHash::Sha256)
                                          .toHex()
                                          .left(16))
            + QLatin1String(".journal");
}

// Whether a store in the folder is kept for later when it cannot finish: a
// folder others write, or the administrator's; never the player's own.
bool keepsForLater(const RecordFolder &folder)
{
    const QString own = RecordFolder::ownPath();
    const QString meant = folder.intendedPath();
    if (meant.isEmpty() || own.isEmpty() || QDir::cleanPath(own) == QDir::cleanPath(meant))
        return false;
    if (folder.origin() == RecordFolder::Origin::System)
        return true;
    try {
        return FolderHandle(folder.path()).shared();
    } catch (const QuizError &) {
        return false;
    }
}

std::optional<std::pair<QByteArray, QByteArray>> readKept(const RecordFolder &folder)
{
    struct stat st;
    try {
        const FolderHandle own(RecordFolder::ownPath());
        if (!own.look(keptName(folder), &st))
            return std::nullopt;
        return parseJournal(own.readHead(keptName(folder), 4 * maxReadBytes));
    } catch (const QuizError &) {
        return std::nullopt;
    }
}

void dropKept(const RecordFolder &folder)
{
    try {
        const FolderHandle own(RecordFolder::ownPath());
        own.remove(keptName(folder));
    } catch (const QuizError &) {
        // Kept one more time: a later store finds it beaten and drops it.
    }
}

// Throws QuizError when not even the player's own folder can keep it.
void keep(const RecordFolder &folder, const QByteArray &record, const QByteArray &holder)
{
    const QString own = RecordFolder::ownPath();
    errno = 0;
    if (!QDir().mkpath(own))
        throw QuizError(QCoreApplication::translate("RecordStore",
                                                    "Impossibile creare la cartella «%1»: %2")
                                .arg(QDir::toNativeSeparators(own), qt_error_string(errno)));
    const FolderHandle handle(own);
    // A higher pair kept earlier stays.
    if (const auto kept = readKept(folder); kept
        && !(textnumber::leadingNumberValue(QString::fromLocal8Bit(record))
             > textnumber::leadingNumberValue(QString::fromLocal8Bit(kept->first))))
        return;
    const QString name = keptName(folder);
    handle.writeNew(freshName(name), journalText(record, holder), QString());
    handle.rename(freshName(name), name);
    handle.sync();
}

qint16 scoreOf(const QByteArray &recordLine)
{
    const double value = textnumber::leadingNumberValue(QString::fromLocal8Bit(recordLine));
    return qint16(qBound(0.0, value, double(std::numeric_limits<qint16>::max())));
}

// A pair kept earlier, stored when the folder allows it at once: a start
// never waits. It goes once stored, beaten, or in the folder's journal.
void finishKept(const RecordFolder &folder)
{
    if (!keepsForLater(folder))
        return;
    const auto kept = readKept(folder);
    if (!kept)
        return;
    bool journalled = false;
    try {
        storeNow(folder, scoreOf(kept->first), kept->first, kept->second, 0, {}, journalled);
    } catch (const QuizError &) {
        if (!journalled)
            return;
    }
    dropKept(folder);
}

QString journalWords(const RecordFolder &folder)
{
    return QCoreApplication::translate(
                   "RecordStore",
                   "\nIl record è salvato nel diario «%1» e sarà completato al prossimo "
                   "avvio in cui il disco lo permette.")
            .arg(QDir::toNativeSeparators(folder.journalPath()));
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
    recoverPendingStore(*handle);
    // A record of this player's kept for later, when the folder allows.
    finishKept(folder);
    try {
        const Place record = placeOf(*handle, recordFileName);
        const Place holder = placeOf(*handle, holderFileName);
        // An existing file is only read: another pupil's file in a shared
        // folder may be read-only to this one.
        record.folder->createIfMissing(record.name);
        holder.folder->createIfMissing(holder.name);
        opening.pair = readShown(*handle).pair;
    } catch (const QuizError &e) {
        // A pending store's pair is still the pair in play.
        if (const auto lines = readJournal(*handle))
            opening.pair
                    = {QString::fromLocal8Bit(lines->first), QString::fromLocal8Bit(lines->second)};
        else if (!lenient)
            throw;
        if (!lenient)
            return opening;
        opening.warning = storeProblem(*handle);
        if (opening.warning.isEmpty())
            opening.warning = e.message();
        return opening;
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
                         int lockWaitMs, const WaitingNote &waiting, QString *keptBecause)
{
    // The administrator's mistakes, named at every start, are no store to
    // keep for later.
    const bool keeps = keepsForLater(folder) && nameTooLong(folder.intendedPath()).isEmpty();
    qint16 storing = score;
    QByteArray newRecord = oneLine(QString::number(score));
    QByteArray newHolder = oneLine(holder);
    // An earlier game of the player's, kept for later and at least as high,
    // goes in this one's place.
    bool ownGame = true;
    if (const auto kept = keeps ? readKept(folder) : std::nullopt;
        kept && !beatsRecord(score, QString::fromLocal8Bit(kept->first))) {
        ownGame = false;
        storing = scoreOf(kept->first);
        newRecord = kept->first;
        newHolder = kept->second;
    }
    // The player learns what became of the record when a step fails.
    bool journalled = false;
    try {
        const StoreOutcome outcome
                = storeNow(folder, storing, newRecord, newHolder, lockWaitMs, waiting, journalled);
        if (keeps)
            dropKept(folder); // stored, or beaten by a higher record
        return ownGame ? outcome : StoreOutcome::BeatenMeanwhile;
    } catch (const QuizError &e) {
        const auto keptFor = [&](const QString &words) {
            if (keptBecause)
                *keptBecause = e.message() + words;
            return ownGame ? StoreOutcome::Kept : StoreOutcome::BeatenMeanwhile;
        };
        if (keeps && journalled) {
            dropKept(folder);
            return keptFor(journalWords(folder));
        }
        if (keeps) {
            try {
                keep(folder, newRecord, newHolder);
                return keptFor(QCoreApplication::translate(
                                       "RecordStore",
                                       "\nIl record è conservato nella tua cartella «%1» "
                                       "e sarà registrato in una prossima partita, appena "
                                       "la cartella del record lo permette, se è ancora "
                                       "il migliore.")
                                       .arg(QDir::toNativeSeparators(RecordFolder::ownPath())));
            } catch (const QuizError &) {
                // Nowhere to keep it: told as lost.
            }
        }
        throw QuizError(e.message()
                        + (journalled
                                   ? journalWords(folder)
                                   : QCoreApplication::translate(
                                           "RecordStore", "\nIl record non è stato registrato.")));
    }
}

} // namespace records
