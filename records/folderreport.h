// SPDX-FileCopyrightText: 2026 The Quizzolo authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "records/recordfolder.h"

#include <QString>
#include <QStringList>

namespace records {

struct FolderReport
{
    QString text; // lines ending in a newline
    bool storable = false; // and the setting has no key given twice
    QStringList settingNotes; // the setting's lines the game ignores, also in text
};

// For the administrator: the record folder a start would use, where that
// choice came from, whether a store there would succeed for the user who
// asks, and what in the setting files the game does not understand. Makes
// and changes nothing: to tell whether a store could take the lock it takes
// it once for real, as a start does (a file of its own, made beside the
// lock and removed at once).
FolderReport reportRecordFolder(const LocateInputs &inputs = LocateInputs::ofProcess());

// As root: makes the folder the system setting names (setgid, 2775, root and
// the group) and its two empty record files (0664, the same owners) where
// they are missing, changing nothing that is there; with a folder per class
// (%g), the folder of each class named, a class being its group. Then
// writes into the setting the kind of disk the folder is on
// (RecordFolderDisk=: its kind and source), so that a start on a share not
// mounted today never writes underneath. What it did, a line each; storable false, with the
// reason, when it could not.
// Where the folder to make is not on the disk the setting names (a share
// not mounted today, or another disk mounted there), nothing is made and
// the setting is not changed, unless the administrator says the disk
// changed (NewDisk). The classes prepared are written too
// (RecordFolderClasses=), so that a start knows a pupil's class on a day
// the share is away.
enum class PrepareDisk { Keep, NewDisk };
FolderReport prepareRecordFolder(const QStringList &groups, PrepareDisk disks = PrepareDisk::Keep,
                                 const LocateInputs &inputs = LocateInputs::ofProcess());

} // namespace records
