// SPDX-FileCopyrightText: 2026 The Quizzolo authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QString>

namespace records {

class FolderHandle;

// How long a store waits for another copy's store by default: that takes
// milliseconds on a good disk, seconds on a slow one.
inline constexpr int defaultLockWaitMs = 60000;

// The lock that other copies of the game share, a file in the record
// folder naming its holder (process, program, computer, a random token),
// held until destroyed. It is created exclusively and never followed as a
// link. A lock is taken over only when its holder is known to be gone: a
// process of this computer that no longer runs; a lock that names nobody (a
// kill while it was written) or that cannot be read, once older than a few
// seconds; one of another computer once older than any store can take.
// Waits up to waitMs, then throws QuizError naming the holder.
class RecordLock
{
public:
    RecordLock(const FolderHandle &folder, int waitMs);
    ~RecordLock();
    RecordLock(const RecordLock &) = delete;
    RecordLock &operator=(const RecordLock &) = delete;

private:
    const FolderHandle &m_folder;
    QByteArray m_token;
};

} // namespace records
