// SPDX-FileCopyrightText: 2026 The Quizzolo authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

namespace records {

class FolderHandle;
class RecordFolder;

// Why a store in the folder would fail as things stand, in words for the
// player; empty when nothing tells so in advance. What it names, the store
// refuses before it changes anything. It writes nothing but a trial of the
// lock: a file of its own made beside the lock and removed at once, as a
// store would make it.
QString storeProblem(const RecordFolder &folder);
// With the lock held, the store needs one new file fewer.
QString storeProblem(const FolderHandle &folder, bool lockHeld = false);

// A name of the store's that the system cannot take (the whole path or one
// of its parts too long): the report; empty when all fit.
QString nameTooLong(const QString &directory);

// A folder the player may not write, holding two record files they may:
// a teacher's way to share a record without a group. Stores rewrite the
// two files in place there.
bool writesInPlace(const FolderHandle &folder);

} // namespace records
