// SPDX-FileCopyrightText: 2026 The Quizzolo authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "records/folderhandle.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

// The two one-line files that keep the best score and its holder.
namespace records {

// The record and its holder, each as its file holds it.
struct RecordPair
{
    QString record;
    QString holder;
};

// The pair in play as a start reads it, with no lock and changing nothing:
// that of a store's journal while it is there (a store under way, or one cut
// short that the next start finishes), else both files read as one pair.
// storedAt: when the store that made it wrote its last file, by the disk's
// clock; null when neither file is there.
struct PairOnDisk
{
    RecordPair pair;
    QDateTime storedAt;
    bool underWay = false; // read from the journal
    // Why the files' pair is not shown, naming the file; empty when it is.
    QString hidden;
};
PairOnDisk readPair(const FolderHandle &folder);
// What a start shows of the pair: in a folder whose files are rewritten in
// place, or read by root in a folder others write, a file with a second name
// (a hard link a pupil made to a file of someone's own) is named in `hidden`
// and the pair is not shown. Anything but a regular file throws QuizError
// naming it.
PairOnDisk readShown(const FolderHandle &folder);

// A record file's text (its first maxReadBytes bytes); empty when it is
// missing.
QString readIfThere(const Place &place);

// Where the two files' contents are (see placeOf).
struct PairPlaces
{
    explicit PairPlaces(const FolderHandle &folder);
    Place record;
    Place holder;
};

// Both files replaced, each written aside and renamed over it.
void replacePair(const PairPlaces &places, const QByteArray &record, const QByteArray &holder);
// A store's steps on the pair: the new files written beside the old ones;
// put in place, renames on the disk; what was written beside them dropped
// when a step failed.
void writeNewPair(const PairPlaces &places, const QByteArray &record, const QByteArray &holder);
void putNewPairInPlace(const PairPlaces &places);
void dropNewPair(const PairPlaces &places) noexcept;
// Throws QuizError, naming the file, unless both files hold the pair.
void readPairBack(const PairPlaces &places, const QByteArray &record, const QByteArray &holder);

} // namespace records
