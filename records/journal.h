// SPDX-FileCopyrightText: 2026 The Quizzolo authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <optional>
#include <utility>

namespace records {

// A record file is one short line: more than this is never read.
inline constexpr qint64 maxReadBytes = 4096;

// The journal holds both new lines of a store; it is written aside and
// renamed into place, so it is either complete or missing.
QByteArray journalText(const QByteArray &record, const QByteArray &holder);

// Both lines of a complete journal; nothing for anything else. Anyone who
// may write the folder may have written the journal: each line must be what
// a store writes, one line ended by CR LF and at most maxReadBytes long.
std::optional<std::pair<QByteArray, QByteArray>> parseJournal(const QByteArray &text);

class FolderHandle;

// The folder's journal's two lines when it is a complete journal; nothing
// for anything else, whatever stands there.
std::optional<std::pair<QByteArray, QByteArray>> readJournal(const FolderHandle &folder);

// What an interrupted store may have left beside the files.
bool leftSomething(const FolderHandle &folder);

// Under the lock: a complete journal is a store to finish; anything else an
// interrupted store left goes. The journal's lines only ever go into the
// folder's own two record files.
void finishPending(const FolderHandle &folder);

// A store's journal: written aside, then put in place (from that moment a
// start after a kill finishes the store; the folder's sync is the caller's),
// removed once the pair is in place.
void writeJournalAside(const FolderHandle &folder, const QByteArray &record,
                       const QByteArray &holder);
void putJournalInPlace(const FolderHandle &folder);
void dropJournalAside(const FolderHandle &folder) noexcept;

} // namespace records
