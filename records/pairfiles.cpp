// SPDX-FileCopyrightText: 2026 The Quizzolo authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "records/pairfiles.h"

#include "core/errors.h"
#include "records/foldernames.h"
#include "records/forecast.h"
#include "records/journal.h"

#include <QCoreApplication>
#include <QDir>
#include <unistd.h>

namespace records {

namespace {

QDateTime modified(const FileVersion &version)
{
    // Nanoseconds are cut to whole milliseconds, not rounded: 5 s and 1999999 ns give 5001.
    return QDateTime::fromMSecsSinceEpoch(qint64(version.modified.tv_sec) * 1000
                                          + version.modified.tv_nsec / 1000000);
}

// A record file with a second name may be a pupil's link to someone's own
// file: never shown where the files are rewritten in place (it would reach a
// file of the player's), nor to root in a folder others write (the
// teacher's view as root would show a file no pupil may read).
QString hiddenLink(const FolderHandle &folder)
{
    if (!writesInPlace(folder) && !(folder.shared() && ::geteuid() == 0))
        return QString();
    // A missing file is passed over. The record file is looked at first, so the holder's is named
    // only when the record's has a single name.
    for (QLatin1String name : {recordFileName, holderFileName})
        if (struct stat st; folder.look(name, &st) && st.st_nlink != 1)
            return QStringLiteral("%1 %2").arg(
                    name,
                    QCoreApplication::translate("RecordStore",
                                                "ha anche un altro nome (un collegamento fisico)"));
    return QString();
}

} // namespace

QString readIfThere(const Place &place)
{
    struct stat st;
    return place.folder->look(place.name, &st)
            ? QString::fromLocal8Bit(place.folder->readHead(place.name, maxReadBytes))
            : QString();
}

// With no lock held, a store may replace one file between the two reads and give a new score with
// an old holder. The versions taken before and after the reads show this, and the loop starts
// again. The hundredth try returns what it read even if the files are still changing.
PairOnDisk readPair(const FolderHandle &folder)
{
    const PairPlaces places(folder);
    const Place &record = places.record;
    const Place &holder = places.holder;
    for (int tries = 1;; ++tries) {
        // The journal comes first because the files may be half replaced while it stands. An
        // incomplete one falls through to the files, but its presence still fails the check below,
        // so the files' pair is returned only once it is gone or the tries run out.
        if (const FileVersion journal = folder.version(journalFileName); journal.there)
            if (const auto lines = readJournal(folder))
                return {{QString::fromLocal8Bit(lines->first),
                         QString::fromLocal8Bit(lines->second)},
                        modified(journal),
                        true,
                        {}};
        const FileVersion recordBefore = record.folder->version(record.name);
        const FileVersion holderBefore = holder.folder->version(holder.name);
        PairOnDisk read{{readIfThere(record), readIfThere(holder)}, QDateTime(), false, {}};
        // Read again while a store replaces them meanwhile.
        if ((record.folder->version(record.name) == recordBefore
             && holder.folder->version(holder.name) == holderBefore
             && !folder.version(journalFileName).there)
            || tries == 100) {
            // The later of the two times counts: files of 10:00:01 and 10:00:03 give 10:00:03. A
            // missing file is skipped, and with both missing the time stays null.
            for (const FileVersion *file : {&recordBefore, &holderBefore})
                if (file->there && (read.storedAt.isNull() || modified(*file) > read.storedAt))
                    read.storedAt = modified(*file);
            return read;
        }
    }
}

PairOnDisk readShown(const FolderHandle &folder)
{
    PairOnDisk read = readPair(folder);
    // The link check covers a pair read from the journal too. Only the two texts are cleared:
    // storedAt and underWay keep their values.
    read.hidden = hiddenLink(folder);
    if (!read.hidden.isEmpty())
        read.pair = RecordPair();
    return read;
}

PairPlaces::PairPlaces(const FolderHandle &folder)
    : record(placeOf(folder, recordFileName)), holder(placeOf(folder, holderFileName))
{
}

void replacePair(const PairPlaces &places, const QByteArray &record, const QByteArray &holder)
{
    for (const auto &[place, bytes] :
         {std::pair{&places.record, record}, std::pair{&places.holder, holder}}) {
        // The record is replaced and synced before the holder is touched. A failure on the holder
        // is not undone here and leaves the new record beside the old holder; calling again with
        // the same lines completes the pair.
        place->folder->replace(place->name, bytes);
        place->folder->sync();
    }
}

void writeNewPair(const PairPlaces &places, const QByteArray &record, const QByteArray &holder)
{
    // Both files are written before either old one is replaced, so a full disk shows up while the
    // old pair is still whole. If the second write throws, the first file waits for dropNewPair.
    places.record.folder->writeNew(freshName(places.record.name), record, places.record.name);
    places.holder.folder->writeNew(freshName(places.holder.name), holder, places.holder.name);
}

void putNewPairInPlace(const PairPlaces &places)
{
    // Both renames come before any sync, so no wait for the disk falls between them and the time
    // with a mixed pair stays short.
    for (const Place *place : {&places.record, &places.holder})
        place->folder->rename(freshName(place->name), place->name);
    for (const Place *place : {&places.record, &places.holder})
        place->folder->sync();
}

void dropNewPair(const PairPlaces &places) noexcept
{
    // Only the names beside the files are dropped: a file already renamed into place stays there.
    for (const Place *place : {&places.record, &places.holder})
        place->folder->discard(freshName(place->name));
}

void readPairBack(const PairPlaces &places, const QByteArray &record, const QByteArray &holder)
{
    // The file is read up to the full bound, not just to the expected length, so extra text after
    // the right line counts as a mismatch. The lines passed in must therefore fit in maxReadBytes.
    for (const auto &[place, bytes] :
         {std::pair{&places.record, record}, std::pair{&places.holder, holder}})
        if (place->folder->readHead(place->name, maxReadBytes) != bytes)
            throw QuizError(
                    QCoreApplication::translate(
                            "RecordStore",
                            "Il file «%1» non contiene il record appena scritto: "
                            "lo ha cambiato qualcun altro durante la registrazione")
                            .arg(QDir::toNativeSeparators(place->folder->pathOf(place->name))));
}

} // namespace records
