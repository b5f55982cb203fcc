// SPDX-FileCopyrightText: 2026 The Quizzolo authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "records/foldernames.h"
#include "records/setting.h"

#include <QLatin1String>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace records {

// What the folder is found by: the administrator's setting files, in order,
// and the names of the player's groups (one of which may be her class).
struct LocateInputs
{
    QStringList settingFiles;
    QStringList groups;
    // The files' setting when already read; else locate() reads them.
    std::optional<FolderSetting> setting = std::nullopt;
    // The player's own data folder (her record without a setting, and where
    // a store that cannot finish is kept); else this process's.
    std::optional<QString> ownFolder = std::nullopt;
    // This process's: the files under XDG_CONFIG_DIRS, the user's groups,
    // her own data folder.
    static LocateInputs ofProcess();
};

// One of the player's groups, looked at for a class folder.
struct ClassLook
{
    QString group;
    QString path; // the folder the class would have, with a separator
    QString missing; // why it is not there, in words; empty when it is
};

// Where the record lives, and how that was found: the folder the computer's
// administrator set for every user (RecordFolder= in Quizzolo/Quizzolo.conf
// under XDG_CONFIG_DIRS, /etc/xdg by default), else the player's own data
// folder. In the setting, %g stands for the player's class: the one group of
// hers that has a folder there, prepared by the administrator; %% is a %.
class RecordFolder
{
public:
    enum class Origin { Own, System };
    // LookOnly: to report on the folder without making it (an administrator
    // checking as root must not leave a folder the pupils cannot write).
    enum class Making { MakeMissing, LookOnly };

    RecordFolder() = default;
    // A folder given by its path (a separator is added when missing), with
    // this process's own data folder.
    RecordFolder(const QString &path); // NOLINT: a path is a folder
    RecordFolder(const QString &path, const QString &ownFolder);

    // The folder in effect. A system setting that cannot be used (an
    // unreadable file, a relative path, a file at the path, a folder that
    // cannot be made) gives a folder with no path and the reason in
    // problem(): the game plays and stores nothing, never elsewhere. Only
    // the player's own folder, when it cannot be made, throws QuizError.
    static RecordFolder locate(Making making = Making::MakeMissing);
    static RecordFolder locate(Making making, const LocateInputs &inputs);
    // Where locate() looks for the administrator's setting, in order.
    static QStringList settingFiles();
    static FolderSetting readSetting(const QStringList &files);

    // Ends with a separator; empty when no folder can be used.
    const QString &path() const { return m_path; }
    // The folder meant, even when it cannot be used now (a share not
    // mounted, a link in its path): the setting's absolute path, or path().
    QString intendedPath() const { return m_path.isEmpty() ? m_intended : m_path; }
    bool usable() const { return !m_path.isEmpty(); }
    Origin origin() const { return m_origin; }
    // The configuration file that named it, for a system folder.
    const QString &settingFile() const { return m_settingFile; }
    // Why the administrator's setting cannot be used, in words for the player.
    const QString &problem() const { return m_problem; }
    // What in the setting files read the game does not understand, a line
    // each naming the file and the line.
    const QStringList &settingNotes() const { return m_notes; }
    // The kind of disk the administrator prepared the folder on
    // (RecordFolderDisk=, written by --prepare); empty: any.
    const QString &expectedDisk() const { return m_disk; }
    // The setting gives a key more than once: a mistake to mend.
    bool settingRepeated() const { return m_settingRepeated; }
    // The setting as written when it has a folder per class (%g); else empty.
    const QString &classPattern() const { return m_pattern; }
    // The player's class, when the folder is hers.
    const QString &className() const { return m_class; }
    // The classes the administrator prepared (written by --prepare).
    const QStringList &preparedClasses() const { return m_prepared; }
    // Each of the player's groups and the folder it would have, when the
    // setting has a folder per class.
    const QList<ClassLook> &classesLooked() const { return m_looked; }
    // The folder of a class, by the setting's pattern (with a separator).
    static QString classPath(const QString &pattern, const QString &group);
    // The folder the class folders stand in (the pattern up to the step
    // that names the class), with a separator.
    static QString classesFolder(const QString &pattern);
    // The classes that have a folder by the pattern, sorted.
    static QStringList classesIn(const QString &pattern);
    // A name that can stand for a class in a path: never "..", nor a separator.
    static bool fitsAPath(const QString &group);
    // This process's player's own data folder, with a separator; empty when
    // there is none.
    static QString ownPath();
    // The player's own data folder the folder was located with.
    const QString &ownFolder() const { return m_own; }

    QString recordPath() const { return m_path + recordFileName; }
    QString holderPath() const { return m_path + holderFileName; }
    QString journalPath() const { return m_path + journalFileName; }
    QString lockPath() const { return m_path + lockFileName; }

private:
    static RecordFolder locateSystem(const FolderSetting &setting, const QStringList &groups,
                                     const QString &own, Making making);
    static RecordFolder locateOwn(const QString &own, Making making);
    void locateClass(const QString &pattern, const QStringList &groups, const QString &conf);
    void locateOne(const QString &dir, const QString &conf, Making making);

    QString m_path;
    QString m_own;
    QString m_intended;
    Origin m_origin = Origin::Own;
    QString m_settingFile;
    QString m_problem;
    QStringList m_notes;
    bool m_settingRepeated = false;
    QString m_disk;
    QString m_pattern;
    QStringList m_prepared;
    QString m_class;
    QList<ClassLook> m_looked;
};

// Why the folder (or, while it is missing, the nearest folder above it) is
// not on the kind of disk expected, in words for the player; empty when it
// is, or when any will do.
QString diskProblem(const QString &path, const QString &expected);
// The same for a folder found on the disk `found`: the one check that a
// folder is on the prepared disk, with its one sentence.
QString diskProblem(const QString &path, const QString &expected, const QString &found);

// The game's command as an administrator types it: its whole path when this
// is the game (a distribution puts it in /usr/games, which root's PATH does
// not hold), else its name.
QString gameCommand();

// A path of thousands of characters, cut in the middle for a box.
QString shortened(const QString &path);

} // namespace records
