// SPDX-FileCopyrightText: 2026 The Quizzolo authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QLatin1String>
#include <QString>

// Every name the game gives a file, in a record folder or of its setting.
namespace records {

inline constexpr QLatin1String recordFileName{"a.txt"};
inline constexpr QLatin1String holderFileName{"n.txt"};
// Both new lines of a store in progress, beside the two files.
inline constexpr QLatin1String journalFileName{"record.journal"};
inline constexpr QLatin1String lockFileName{"record.lock"};
// A copy taking the lock first writes a file of its own by this name and a
// token; once linked to the lock's name it goes.
inline constexpr QLatin1String lockAttemptPrefix{"record.lock."};

// The server's clock is read from a file of this copy's own by this name
// and a few hex digits, made and removed at once.
inline constexpr QLatin1String clockProbePrefix{"record.lock.probe."};
// A store kept for later in the player's own data folder, one per record
// folder: the prefix, a digest of the folder's path, the suffix.
inline constexpr QLatin1String keptPrefix{"pending-"};
inline constexpr QLatin1String keptSuffix{".journal"};

// A file's next text, written beside it before it takes the file's name.
inline QString freshName(const QString &name)
{
    return name + QLatin1String(".new");
}

// The administrator's setting, under each folder of XDG_CONFIG_DIRS.
inline constexpr QLatin1String settingFileName{"Quizzolo/Quizzolo.conf"};

} // namespace records
