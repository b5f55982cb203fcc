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

} // namespace records
