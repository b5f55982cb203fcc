// SPDX-FileCopyrightText: 2026 The Quizzolo authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "records/recordstore.h"

#include "core/errors.h"
#include "core/textnumber.h"
#include "records/folderhandle.h"
#include "records/forecast.h"
#include "records/keptstore.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <cerrno>
#include <fcntl.h>
#include <limits>

namespace records {

namespace {

QByteArray oneLine(const QString &text)
{
    return text.toLocal8Bit() + "\r\n";
}

qint16 scoreOf(const QByteArray &recordLine)
{
    const double value = textnumber::leadingNumberValue(QString::fromLocal8Bit(recordLine));
    return qint16(qBound(0.0, value, double(std::numeric_limits<qint16>::max())));
}

// The pair a store writes: its score, and both files' new lines.
struct NewPair
{
    qint16 score = 0;
    QByteArray record;
    QByteArray holder;
};

// Finishes a store that was cut short (a kill, a power cut) after its
// journal was in place, or drops one cut short before, when the lock is
// free at once: a start never waits for it. A store it cannot finish (no
// right, a full or read-only disk, another copy's lock) is finished by a
// later start or store. Only when something was left does it take (and
// drop) the lock.
void recoverPendingStore(const FolderHandle &folder)
{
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
    if (const LockAttempt taken = lockInPlace(recordFile, lockWaitMs, waiting);
        taken.outcome != LockOutcome::Held)
        throw QuizError(lockFailure(folder, taken));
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

// What a store refuses before it opens the folder: no folder, or names
// the system cannot take.
void checkNames(const RecordFolder &folder)
{
    if (!folder.usable())
        throw QuizError(folder.problem());
    if (const QString tooLong = nameTooLong(folder.path()); !tooLong.isEmpty())
        throw QuizError(tooLong);
}

// The share may have gone since the start: never store underneath.
void checkDisk(const RecordFolder &folder, const FolderHandle &open)
{
    if (const QString wrongDisk = diskProblem(folder.path(), folder.expectedDisk(), open.disk());
        !wrongDisk.isEmpty())
        throw QuizError(wrongDisk);
}

QString lockLost(const FolderHandle &folder)
{
    return QCoreApplication::translate("RecordStore",
                                       "Il blocco «%1» è stato tolto o sostituito durante la "
                                       "registrazione (da un'altra "
                                       "copia del gioco o da un compagno)")
            .arg(QDir::toNativeSeparators(folder.pathOf(lockFileName)));
}

// The new files first, then both lines in the journal: from the moment it
// is in place, a start after a kill finishes this store; before it,
// nothing changed and what was written goes.
void writeJournalled(const FolderHandle &folder, const PairPlaces &places, const NewPair &pair,
                     const RecordLock &lock)
{
    try {
        writeNewPair(places, pair.record, pair.holder);
        writeJournalAside(folder, pair.record, pair.holder);
        // Another copy that took the lock meanwhile may be storing too.
        if (!lock.stillHeld()) {
            dropJournalAside(folder);
            throw QuizError(lockLost(folder));
        }
        putJournalInPlace(folder);
    } catch (const QuizError &) {
        dropNewPair(places);
        throw;
    }
}

// A store's steps in the open folder: judge, lock, finish what a cut store
// left, journal, put in place, read back. Throws QuizError, with
// `journalled` set once the folder's journal holds the pair.
StoreOutcome storeNow(const FolderHandle &folder, const NewPair &pair, int lockWaitMs,
                      const WaitingNote &waiting, bool &journalled)
{
    const LockMethod method = lockMethodFor(folder);
    if (method == LockMethod::InPlace)
        return storeInPlace(folder, pair.score, pair.record, pair.holder, lockWaitMs, waiting);
    // A step that fails for a reason the start foretold says it as the
    // start did.
    const auto foretold = [&](const QuizError &e, bool lockHeld) {
        const QString problem = storeProblem(folder, lockHeld);
        return QuizError(problem.isEmpty() ? e.message() : problem);
    };
    // The record only grows: a score that does not beat the pair in play
    // now never will, and its store is done without waiting for a lock.
    try {
        if (!beatsRecord(pair.score, readPair(folder).pair.record))
            return StoreOutcome::BeatenMeanwhile;
    } catch (const QuizError &e) {
        throw foretold(e, false);
    }
    const LockAttempt taken = RecordLock::take(folder, lockWaitMs, waiting, lockRefreshMs, method);
    if (!taken.lock)
        throw QuizError(lockFailure(folder, taken));
    const PairPlaces places(folder);
    try {
        finishPending(folder);
        // Another copy of the game may have stored a record meanwhile.
        if (!beatsRecord(pair.score, readIfThere(places.record)))
            return StoreOutcome::BeatenMeanwhile;
    } catch (const QuizError &e) {
        throw foretold(e, true);
    }
    // What would fail after the journal is in place fails now, so that
    // no journal waits for a start that cannot finish it either.
    if (const QString problem = storeProblem(folder, true); !problem.isEmpty())
        throw QuizError(problem);

    writeJournalled(folder, places, pair, *taken.lock);
    journalled = true;
    folder.sync();
    try {
        putNewPairInPlace(places);
    } catch (const QuizError &) {
        dropNewPair(places); // the journal holds the pair
        throw;
    }
    // Stored is said only of the pair read back from the disk.
    readPairBack(places, pair.record, pair.holder);
    if (!taken.lock->stillHeld())
        throw QuizError(lockLost(folder));
    // Should this removal not reach the disk, the next start finishes
    // the journal again, to the same pair.
    folder.remove(journalFileName);
    return StoreOutcome::Stored;
}

// A pair kept earlier, stored when the folder allows it at once: a start
// never waits. It goes once stored, beaten, or in the folder's journal.
void finishKept(const RecordFolder &folder, const FolderHandle &open)
{
    const KeptStore kept(folder, &open);
    const auto earlier = kept.keeps() ? kept.read() : std::nullopt;
    if (!earlier)
        return;
    bool journalled = false;
    try {
        checkNames(folder);
        checkDisk(folder, open);
        storeNow(open, {scoreOf(earlier->first), earlier->first, earlier->second}, 0, {},
                 journalled);
    } catch (const QuizError &) {
        if (!journalled)
            return;
    }
    kept.drop(earlier->first);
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

PairOnDisk readRecord(const RecordFolder &folder)
{
    if (!folder.usable())
        throw QuizError(folder.problem());
    return readShown(FolderHandle(folder.path()));
}

Opening openRecordAtOnce(const RecordFolder &folder)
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
    try {
        // An existing file is only read: another pupil's file in a shared
        // folder may be read-only to this one.
        const PairPlaces places(*handle);
        for (const Place *place : {&places.record, &places.holder})
            place->folder->createIfMissing(place->name);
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

bool finishLeftovers(const RecordFolder &folder)
{
    if (!folder.usable())
        return false;
    QString why;
    const auto handle = FolderHandle::open(folder.path(), &why);
    if (!handle)
        return false;
    recoverPendingStore(*handle);
    // A record of this player's kept for later, when the folder allows.
    finishKept(folder, *handle);
    return true;
}

Opening openRecord(const RecordFolder &folder)
{
    finishLeftovers(folder);
    return openRecordAtOnce(folder);
}

bool beatsRecord(qint16 score, const QString &recordText)
{
    return score > textnumber::leadingNumberValue(recordText);
}

StoreOutcome storeRecord(const RecordFolder &folder, qint16 score, const QString &holder,
                         int lockWaitMs, const WaitingNote &waiting, QString *keptBecause)
{
    const KeptStore kept(folder);
    // The administrator's mistakes, named at every start, are no store to
    // keep for later.
    const bool keeps = kept.keeps() && nameTooLong(folder.intendedPath()).isEmpty();
    NewPair pair{score, oneLine(QString::number(score)), oneLine(holder)};
    // An earlier game of the player's, kept for later and at least as high,
    // goes in this one's place.
    bool ownGame = true;
    if (const auto earlier = keeps ? kept.read() : std::nullopt;
        earlier && !beatsRecord(score, QString::fromLocal8Bit(earlier->first))) {
        ownGame = false;
        pair = {scoreOf(earlier->first), earlier->first, earlier->second};
    }
    // The player learns what became of the record when a step fails.
    bool journalled = false;
    try {
        checkNames(folder);
        const FolderHandle open(folder.path());
        checkDisk(folder, open);
        const StoreOutcome outcome = storeNow(open, pair, lockWaitMs, waiting, journalled);
        if (keeps)
            kept.drop(pair.record); // stored, or beaten by a higher record
        return ownGame ? outcome : StoreOutcome::BeatenMeanwhile;
    } catch (const QuizError &e) {
        const auto keptFor = [&](const QString &words) {
            if (keptBecause)
                *keptBecause = e.message() + words;
            return ownGame ? StoreOutcome::Kept : StoreOutcome::BeatenMeanwhile;
        };
        if (keeps && journalled) {
            kept.drop(pair.record);
            return keptFor(journalWords(folder));
        }
        if (keeps) {
            try {
                kept.keep(pair.record, pair.holder);
                return keptFor(QCoreApplication::translate(
                                       "RecordStore",
                                       "\nIl record è conservato nella tua cartella «%1» "
                                       "e sarà registrato in una prossima partita, appena "
                                       "la cartella del record lo permette, se è ancora "
                                       "il migliore.")
                                       .arg(QDir::toNativeSeparators(kept.where())));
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
