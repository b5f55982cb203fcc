// SPDX-FileCopyrightText: 2026 The Quizzolo authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <optional>

// The two one-line files that keep the best score and its holder. Every
// failing step throws QuizError naming the file and the system's reason.
namespace records {

inline constexpr QLatin1String recordFileName{"a.txt"};
inline constexpr QLatin1String holderFileName{"n.txt"};
// Both new lines of a store in progress, beside the two files.
inline constexpr QLatin1String journalFileName{"record.journal"};

// The record folder, created when missing, ending with a separator: the one
// the computer's administrator set for every user (RecordFolder= in
// Quizzolo/Quizzolo.conf under XDG_CONFIG_DIRS, /etc/xdg by default), else
// the player's own data folder.
QString dataDirectory();

// The two files in the directory (which ends with a separator).
inline QString recordPath(const QString &directory)
{
    return directory + recordFileName;
}
inline QString holderPath(const QString &directory)
{
    return directory + holderFileName;
}

// Whether a score beats the record whatever a record file holds: its
// leading number, 0 when there is none.
bool beatsRecord(qint16 score, const QString &recordText);

// Creates a missing file empty; an existing one is left as it is. Anything
// but a regular file (a FIFO, a socket, a device) is refused without being
// opened, since opening it could block or do harm.
void ensureExists(const QString &path);

// A record file is one short line: more than this is never read.
inline constexpr qint64 maxReadBytes = 4096;

// The file's first maxReadBytes bytes, line ends included, decoded from the
// system's code page: a small file whole.
QString readWhole(const QString &path);

// The record and its holder, each as its file holds it.
struct RecordPair
{
    QString record;
    QString holder;
};

// Finishes a store that was cut short (a kill, a power cut) after its
// journal was in place, or drops one cut short before; removes what it left.
// Run before the record files are read. Writes nothing when all is in order.
// A store it cannot finish (no right, a full or read-only disk) does not
// fail the start: it returns the pair that store meant to write, which the
// game shows and plays against instead of the files.
std::optional<RecordPair> recoverPendingStore(const QString &directory);

// How long a store waits for another copy's store: that takes milliseconds
// on a good disk, seconds on a slow one. A lock is taken over only when its
// holder is known to be gone: a process of this computer that no longer
// runs, a lock file that names no process (a kill while it was written) and
// is older than a few seconds, or one of another computer older than any
// store can take.
inline int lockWaitMs = 60000;

// Why a store in the folder would fail as things stand (a folder it may not
// write, a read-only or full disk, names too long for the system), in words
// for the player; empty when nothing tells so in advance.
QString storeProblem(const QString &directory);

enum class StoreOutcome { Stored, BeatenMeanwhile };

// Replaces both files with one CR LF line each: the score and its holder.
// Runs under a lock shared with other copies of the game; the score is
// stored only if it still beats the record on disk. Either both files are
// replaced or neither is: both lines go to a journal first, and if the
// store is cut short after that, the next start finishes it. A failure's
// report ends by saying whether the record was stored (in the journal, to
// be finished) or not.
StoreOutcome storeRecord(const QString &directory, qint16 score, const QString &holder);

} // namespace records
