// SPDX-FileCopyrightText: 2026 The Quizzolo authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "records/forecast.h"
#include "records/journal.h"
#include "records/pairfiles.h"
#include "records/recordfolder.h"
#include "records/recordlock.h"

#include <QString>

namespace records {

// What a start would show of a folder located (see readShown), without its
// repairs (no journal finished, no file made, no lock). Throws QuizError
// when the folder cannot be used or read.
PairOnDisk readRecord(const RecordFolder &folder);

// What a start shows: the pair in play, and a warning for the player when a
// store at the end of this game would fail, with the reason (empty when
// nothing tells so in advance).
struct Opening
{
    RecordPair pair;
    QString warning;
};

// What a start shows at once, never waiting for the disk to finish
// anything: creates missing files empty; reads both files as one pair (the
// first maxReadBytes bytes of each, decoded as UTF-8, as Qt 6 decodes local
// text everywhere), again if a store replaced them meanwhile, or the pair a
// store cut short meant to write while its journal waits. In a folder that
// others can write, or the administrator's, whatever stands at a name never
// stops the game: it is named in the warning and the pair shown is empty.
// In the player's own folder a file that cannot be read throws QuizError, as
// any step failing there does.
Opening openRecordAtOnce(const RecordFolder &folder);

// What a start finishes, which may wait for the disk but never for a lock:
// a store that was cut short (a kill, a power cut) when the lock is free,
// and a pair of the player's kept for later when the folder allows it at
// once. Changes nothing when neither is there; true when it looked.
bool finishLeftovers(const RecordFolder &folder);

// Both: finishLeftovers, then openRecordAtOnce.
Opening openRecord(const RecordFolder &folder);

// Whether a score beats the record whatever a record file holds: its
// leading number, 0 when there is none.
bool beatsRecord(qint16 score, const QString &recordText);

// Kept: the score could not be stored now; its pair waits in the folder's
// journal, or in the player's own data folder, and a later start or store
// finishes it while it still beats the record in play.
enum class StoreOutcome { Stored, BeatenMeanwhile, Kept };

// Replaces both files with one CR LF line each: the score and its holder.
// A score that does not beat the pair in play is done at once; one that
// does takes the lock shared with other copies of the game (waiting up to
// lockWaitMs while its holder lives, telling `waiting` who holds it) and
// is stored only if it still beats the record on disk, and said to be
// stored only when both files read back hold it. Either both files are
// replaced or neither is: both lines go to a journal first, and if the
// store is cut short after that, the next start finishes it. In a folder
// the player may not write whose two files they may, the files are
// rewritten in place under a lock on the record file. In a folder others
// write, or the administrator's, a store that cannot finish is Kept, with
// the reason and where it waits in `keptBecause`; a pair kept earlier, at
// least as high, is stored first (and this game's is then beaten). Anywhere
// else a failure's report ends by saying whether the record was stored (in
// the journal, to be finished) or not.
StoreOutcome storeRecord(const RecordFolder &folder, qint16 score, const QString &holder,
                         int lockWaitMs = defaultLockWaitMs, const WaitingNote &waiting = {},
                         QString *keptBecause = nullptr);

} // namespace records
