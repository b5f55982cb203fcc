// SPDX-FileCopyrightText: 2026 The Quizzolo authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "records/recordfolder.h"

#include <QString>
#include <QStringList>

namespace records {

struct RecordsView
{
    QString text; // a header, then a line per class: fields parted by tabs
    QString problem; // why nothing could be listed; empty when something was
    bool anyRead = false; // some class's pair was read
};

// For the teacher: each class's record, read as a start reads it, with no
// lock and changing nothing. With a folder per class, the classes named,
// or every class that has a folder; else the one folder in effect.
RecordsView viewRecords(const LocateInputs &inputs, const QStringList &classes = {});

// A text from a record file or a folder's name, fit for a terminal and a
// line of tab-parted fields: every control, format or direction character
// (a tab, an escape, a right-to-left mark) becomes U+FFFD.
QString shownSafely(const QString &text);

} // namespace records
