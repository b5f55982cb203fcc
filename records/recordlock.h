// SPDX-FileCopyrightText: 2026 The Quizzolo authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "records/folderhandle.h"
#include "records/foldernames.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QString>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

namespace records {

// How long a store waits for the stores of other copies by default: as long
// as their holder is alive (it refreshes its lock), up to ten minutes, which
// thirty pupils storing at once on a slow network disk stay well within.
inline constexpr int defaultLockWaitMs = 10 * 60 * 1000;
// A lock its holder has not refreshed for this long, by the server's clock,
// is dead: a live holder refreshes it every few seconds.
inline constexpr int lockStaleMs = 30 * 1000;
inline constexpr int lockRefreshMs = 5 * 1000;

// Told, while a store waits, who holds the lock (in words for the player).
using WaitingNote = std::function<void(const QString &holder)>;

// One pause in a wait for a lock of either kind: tells `waiting` who holds
// it, then sleeps a tenth of a second at most, never past waitMs since
// `waited` started.
void pauseForLock(const QElapsedTimer &waited, int waitMs, const WaitingNote &waiting,
                  const QString &holder);

// The name of a file this process makes beside the lock (as it takes it, or
// to try whether it could): it says whose it is, so that one left by a
// killed process is cleared. `token`: a few hex digits.
QString lockAttemptName(const QByteArray &token);

// How long a lock is watched before its age may condemn it: long enough to
// see a live holder refresh it, where each computer stamps file times with
// its own clock (some SMB shares) and the age says nothing.
inline constexpr qint64 lockWatchMs = lockRefreshMs + 2000;

// What a copy has seen of a lock (or of a copy's attempt at it).
struct LockSeen
{
    // Its text names a process of this computer, since this boot...
    bool namesThisComputer = false;
    // ...that no longer runs (no such process, or a later one given its
    // number)...
    bool holderGone = false;
    // ...or that is proven to be a game storing: the process's start time as
    // the lock recorded it, this game's program, run by the lock file's
    // owner. Neither: judged as a lock of another computer.
    bool holderProven = false;
    // The server's clock now less the lock's time; nothing where file times
    // cannot be set.
    std::optional<qint64> serverAgeMs;
    // Watched by this copy's steady clock, which no server or other
    // computer sets: how long it has stood unchanged, and whether it ever
    // changed. Not watched: an attempt, judged by its age alone.
    bool watched = true;
    qint64 unchangedMs = 0;
    bool sawChange = false;
};

// Whether its holder is known to be gone, and if not, how long it may stand
// before it is (a bound, for the player's words).
struct LockJudgement
{
    bool dead = false;
    bool liveHere = false;
    qint64 standsMs = 0;
};

// A lock is taken over only when its holder is known to be gone: a process
// of this computer, since this boot, that no longer runs (one proven to be a
// game storing here never loses it); or a lock not refreshed for lockStaleMs, measured on the
// server's own clock, and seen unchanged for longer than a refresh by this
// copy; or seen unchanged for lockStaleMs by this copy's own steady clock.
// A lock dated more than that ahead of the server is dead by the same rule.
LockJudgement judgeLock(const LockSeen &seen);

// How copies share a folder's lock, chosen once for the folder: a lock file
// put in place by a link (any disk that links, NFS included); made by an
// exclusive create (FAT, exFAT, and any disk that refuses the link, chosen
// at its first refusal); or, in a folder the player may not write whose two
// files she may, an advisory lock on the record file itself.
enum class LockMethod { Link, ExclusiveCreate, InPlace };
LockMethod lockMethodFor(const FolderHandle &folder);

// What came of taking the lock.
enum class LockOutcome {
    Held,
    Busy, // another copy holds it and may still be alive
    FileBusy, // in place: a copy, or another program, holds the record file
    BusyHere, // a copy on this computer holds it, and runs
    Flapping, // copies took it and let it go all through the wait
    DeadStuck, // its holder is gone and this user cannot remove it
    NotALock, // something else stands at its name
    Failed, // the disk refused a step
};

class RecordLock;

// A lock taken, or why not. The words are the caller's (lockFailure).
struct LockAttempt
{
    LockOutcome outcome = LockOutcome::Failed;
    std::unique_ptr<RecordLock> lock;
    QString holder; // who holds it, in words
    qint64 standsMs = 0; // Busy: at most this long before it is dead
    int error = 0; // Failed, DeadStuck: the system's error
    QString odd; // NotALock: what stands there, in words
    QString file = lockFileName; // the file that is the lock
};

// In place: the advisory lock on the open record file, waiting up to waitMs
// and telling `waiting` meanwhile; held while the file stays open.
LockAttempt lockInPlace(const OpenFile &file, int waitMs, const WaitingNote &waiting = {});

// Why the lock could not be taken, in words for the player, as an error
// naming the lock file.
QString lockFailure(const FolderHandle &folder, const LockAttempt &attempt);

// The lock that copies of the game share, on one computer or over a network
// folder whose kernel locks other computers do not see. It is a file
// (record.lock) naming its holder's process (and when it started), computer,
// boot and a random token, put in place with link(), which holds over NFS:
// the holder writes a file of its own, then links it to the lock's name;
// whoever links first holds the lock. Where the disk refuses links (FAT,
// exFAT, some SMB servers) the lock is made by an exclusive create instead:
// the first refusal chooses that for the rest of the wait.
// The holder refreshes the file while it holds it: its time, and a beat
// counter in its text, so that a refresh shows where times cannot be set.
// A lock is taken over only as judgeLock says, never by this computer's
// clock, its machine id or its boot id alone. A start, which never waits,
// takes over only from a process here that is gone. A dead lock that cannot
// be removed (a folder with the sticky bit) stops the wait at once, naming
// it. Nothing is followed as a link and nothing is opened that is not a
// regular file.
class RecordLock
{
public:
    // Waits up to waitMs (0: one attempt), telling `waiting` who holds the
    // lock meanwhile. Held, it is refreshed every refreshMs.
    static LockAttempt take(const FolderHandle &folder, int waitMs, const WaitingNote &waiting = {},
                            int refreshMs = lockRefreshMs, LockMethod method = LockMethod::Link);
    ~RecordLock();
    // Whether the lock at the name is still this copy's (same file, same
    // token): another copy, or a pupil, may have removed or replaced it.
    bool stillHeld() const;
    RecordLock(const RecordLock &) = delete;
    RecordLock &operator=(const RecordLock &) = delete;

    // The files of copies that were taking the lock when they were killed.
    static void clearAttempts(const FolderHandle &folder);

private:
    RecordLock(const FolderHandle &folder, OpenFile file, QByteArray text, int refreshMs);
    void refresh();

    const FolderHandle &m_folder;
    OpenFile m_file;
    QByteArray m_text; // the lock's text before its beat line
    int m_refreshMs = lockRefreshMs;
    std::mutex m_mutex;
    std::condition_variable m_stop;
    bool m_stopping = false;
    std::thread m_refresher;
};

} // namespace records
