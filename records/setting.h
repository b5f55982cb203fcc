// SPDX-FileCopyrightText: 2026 The Quizzolo authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QStringList>

namespace records {

// The administrator's setting as read from the first file that sets the
// record folder (or the first that cannot be read).
struct FolderSetting
{
    QString file;
    QString value; // as written; empty when the file sets none
    QString problem; // the file exists but cannot be read
    QStringList notes; // lines the game does not understand, in every file read
    bool repeated = false; // a key given twice
    // The disk the folder was prepared on (its kind, then its source where
    // the kernel names one); empty: any.
    QString disk;
    // The classes prepared (RecordFolderClasses=, parted by ':', which no
    // group's name holds): known for a class even on a day its folder is
    // not there.
    QStringList classes;
};

// RecordFolder= (and RecordFolderDisk= and RecordFolderClasses=, which
// --prepare writes) in the
// general section or in [Quizzolo] of the first of the files that sets it,
// read as written: QSettings would split a value at commas and cut it at a
// semicolon, which are as good in a path as any other character. Anything
// else in the files read is named in notes: a misspelt key leaves every
// pupil with a record of their own. A key given twice is named too: which
// one was meant, nobody can tell; the first holds. A FIFO at a file's name
// never holds the start.
FolderSetting readSettingFiles(const QStringList &files);
// Where the setting is looked for: Quizzolo/Quizzolo.conf under each
// absolute folder of XDG_CONFIG_DIRS (/etc/xdg by default), in order.
QStringList settingFilesOfProcess();

// The setting's % forms: %g, the player's class; %% a %.
// The first other form, as written; empty when there is none.
QString unknownForm(const QString &value);
// Where the first %g is, or -1.
qsizetype classForm(const QString &value);
// The value with its forms replaced, %g by `group`.
QString withForms(const QString &value, const QString &group);

} // namespace records
