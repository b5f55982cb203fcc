// SPDX-FileCopyrightText: 2026 The Quizzolo authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

// The two one-line files that keep the best score and its holder. Every
// failing step throws QuizError naming the file and the system's reason.
namespace records {

inline constexpr QLatin1String recordFileName{"a.txt"};
inline constexpr QLatin1String holderFileName{"n.txt"};

// The per-user data directory of the game, created when missing, ending
// with a separator.
QString dataDirectory();

// Creates a missing file empty; an existing one is left as it is. Anything
// but a regular file (a FIFO, a socket, a device) is refused without being
// opened, since opening it could block or do harm.
void ensureExists(const QString &path);

// A record file is one short line: more than this is never read.
inline constexpr qint64 maxReadBytes = 4096;

// The file's first maxReadBytes bytes, line ends included, decoded from the
// system's code page: a small file whole.
QString readWhole(const QString &path);

enum class StoreOutcome { Stored, BeatenMeanwhile };

// Replaces both files with one CR LF line each: the score and its holder.
// Runs under a lock shared with other copies of the game; the score is
// stored only if it still beats the record on disk. Either both files are
// replaced or neither is.
StoreOutcome storeRecord(const QString &directory, const QString &score, const QString &holder);

} // namespace records
