// SPDX-FileCopyrightText: 2026 The Quizzolo authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "records/recordfolder.h"

#include "core/errors.h"
#include "records/folderhandle.h"
#include "records/setting.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QStandardPaths>
#include <cerrno>
#include <fcntl.h>
#include <grp.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace records {

// Settles which folder holds the record. locate() takes the setting and the player's groups, then
// locateSystem() handles an administrator's setting and locateOwn() the player's own data folder.
// A system setting goes on to locateClass() when it holds %g and to locateOne() when it names one
// fixed folder. A setting that fails leaves m_path empty and its reason in m_problem, while the
// own folder throws instead. Paths are kept with a final slash so that file names can be appended
// directly; an empty one stays empty, since a lone slash would mean the root folder.
RecordFolder::RecordFolder(const QString &path, const QString &ownFolder)
    : m_path(path.isEmpty() || path.endsWith(u'/') ? path : path + u'/'),
      m_own(ownFolder.isEmpty() || ownFolder.endsWith(u'/') ? ownFolder : ownFolder + u'/')
{
}

RecordFolder::RecordFolder(const QString &path) : RecordFolder(path, ownPath()) { }

QString gameCommand()
{
    // The kernel's link to the running program. When it cannot be read, or another program runs
    // this code, the file name differs from the game's and the bare command is given.
    const QString self = QFile::symLinkTarget(QStringLiteral("/proc/self/exe"));
    return QFileInfo(self).fileName() == u"quizzolo" ? self : QStringLiteral("quizzolo");
}

QString shortened(const QString &path)
{
    const QString native = QDir::toNativeSeparators(path);
    // Up to 120 characters stay whole; a path of 121 becomes 50 + 1 + 50 = 101, keeping both the
    // start and the last folders readable.
    return native.size() <= 120 ? native : native.left(50) + u'…' + native.right(50);
}

namespace {

// The XDG rules make a relative XDG_DATA_HOME invalid, to be ignored as if
// unset; Qt would take it relative to the working folder. The same folders
// are then taken under the rules' default, leaving the environment as it is.
QString appDataLocation()
{
    const QString qt = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    const QString xdg = qEnvironmentVariable("XDG_DATA_HOME");
    // Qt's answer stands when the variable is unset or absolute, and in test mode, whose folders
    // must not be swapped for the real ones under the home folder.
    if (xdg.isEmpty() || QFileInfo(xdg).isAbsolute() || QStandardPaths::isTestModeEnabled())
        return qt;
    const QString generic = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    // Only the part Qt adds below the generic folder is carried over: "/work/rel/Org/App" with
    // generic "/work/rel" leaves "/Org/App", put after ~/.local/share.
    return QDir::homePath() + QLatin1String("/.local/share")
            + (qt.startsWith(generic) ? qt.mid(generic.size()) : QString());
}

using Setting = FolderSetting;

// Names of the groups the user is in, sorted.
QStringList userGroups()
{
    // A size of 0 asks only for the number of groups and writes nothing; a failure gives -1,
    // counted below as no groups.
    const int count = ::getgroups(0, nullptr);
    std::vector<gid_t> gids(size_t(qMax(count, 0)) + 1);
    // The list can grow between the two calls; this one then fails with -1 and the resize below
    // leaves no entries rather than unfilled ones.
    const int n = count > 0 ? ::getgroups(count, gids.data()) : 0;
    gids.resize(size_t(qMax(n, 0)));
    // POSIX does not promise that getgroups() includes the effective group, so it is added here;
    // removeDuplicates() drops it when it came twice.
    gids.push_back(::getegid());
    QStringList names;
    for (gid_t gid : gids) {
        std::vector<char> buffer(16384);
        struct group entry;
        struct group *found = nullptr;
        // A group without an entry returns 0 but leaves found null, so both are tested. The name
        // lies inside buffer and is copied before the buffer goes.
        if (::getgrgid_r(gid, &entry, buffer.data(), buffer.size(), &found) == 0 && found)
            names << QString::fromLocal8Bit(found->gr_name);
    }
    names.sort();
    names.removeDuplicates();
    return names;
}

} // namespace

// The class is the one group of the player's that has a folder by the
// pattern. A folder is never made here: only the administrator knows which
// groups are classes.
void RecordFolder::locateClass(const QString &pattern, const QStringList &groups,
                               const QString &conf)
{
    // Set before any return, so that classPattern() tells of a folder per class even when no class
    // is found.
    m_pattern = pattern;
    // A share not mounted today holds no class at all: the player's class is
    // the one prepared among her groups, and her record waits for it.
    if (const QString wrongDisk = diskProblem(classesFolder(pattern), m_disk);
        !wrongDisk.isEmpty()) {
        m_problem = wrongDisk;
        QStringList prepared;
        for (const QString &group : groups)
            if (fitsAPath(group) && m_prepared.contains(group))
                prepared << group;
        // One prepared group alone settles the class. With none or several, class and intended
        // folder stay empty. In either case m_path is not set: usable() is false, while
        // intendedPath() can still name the folder her record waits for.
        if (prepared.size() == 1) {
            m_class = prepared.constFirst();
            m_intended = classPath(pattern, m_class);
        }
        return;
    }
    QStringList found, looked;
    for (const QString &group : groups) {
        // Such a name would point outside the pattern's folders, so it is neither looked up nor
        // listed in the message.
        if (!fitsAPath(group))
            continue;
        ClassLook look{group, classPath(pattern, group), QString()};
        struct stat st;
        // stat() follows links, so a link to a folder counts as a folder. Plain absence gets its
        // own words; other failures, such as a refused permission, keep the system's reason.
        if (::stat(QFile::encodeName(look.path).constData(), &st) != 0)
            look.missing = errno == ENOENT ? QCoreApplication::translate("RecordFolder", "non c'è")
                                           : qt_error_string(errno);
        else if (!S_ISDIR(st.st_mode))
            look.missing = QCoreApplication::translate("RecordFolder", "non è una cartella");
        else
            found << group;
        looked << group;
        // Kept for found and missing folders alike: an empty missing text marks the ones that are
        // there.
        m_looked << look;
    }
    const QString shown = shortened(pattern);
    if (found.isEmpty()) {
        m_problem = QCoreApplication::translate(
                            "RecordFolder",
                            "Nessuno dei tuoi gruppi (%1) ha una cartella del record "
                            "«%2», come la vuole «%3»: il gioco non sa di che classe sei. "
                            "L'amministratore può metterti nel gruppo della tua classe, o "
                            "prepararne la cartella con «%4 --record-folder "
                            "--prepare CLASSE».")
                            .arg(looked.isEmpty()
                                         ? QCoreApplication::translate("RecordFolder", "nessuno")
                                         : looked.join(QLatin1String(", ")),
                                 shown, conf, gameCommand());
        return;
    }
    // Taking the first of several would store a score in a class picked by the order of the names,
    // so none is taken.
    if (found.size() > 1) {
        m_problem = QCoreApplication::translate(
                            "RecordFolder",
                            "Sei in più classi: i gruppi %1 hanno ciascuno una cartella "
                            "del record «%2», come la vuole «%3», e il gioco non sa per "
                            "quale giochi. L'amministratore può lasciarti in una sola.")
                            .arg(found.join(QLatin1String(", ")), shown, conf);
        return;
    }
    m_class = found.constFirst();
    m_intended = classPath(pattern, m_class);
    // The earlier check judged the folder above the classes; this one judges the class folder
    // itself, which may be a link or a mount leading to another disk. The class and the intended
    // folder stay known even when it fails.
    if (const QString wrongDisk = diskProblem(m_intended, m_disk); !wrongDisk.isEmpty())
        m_problem = wrongDisk;
    else
        m_path = m_intended;
}

LocateInputs LocateInputs::ofProcess()
{
    // The setting is left unset, so locate() reads the files itself.
    return {RecordFolder::settingFiles(), userGroups(), std::nullopt, RecordFolder::ownPath()};
}

RecordFolder RecordFolder::locate(Making making)
{
    return locate(making, LocateInputs::ofProcess());
}

QString RecordFolder::classPath(const QString &pattern, const QString &group)
{
    const QString path = withForms(pattern, group);
    return path.endsWith(u'/') ? path : path + u'/';
}

QString RecordFolder::classesFolder(const QString &pattern)
{
    // For "/srv/%g/quiz" the form is at 5 and the slash before it at 4, so the first 5 characters
    // remain: "/srv/".
    return withForms(pattern.left(pattern.lastIndexOf(u'/', classForm(pattern)) + 1), QString());
}

QStringList RecordFolder::classesIn(const QString &pattern)
{
    const qsizetype at = classForm(pattern);
    if (at < 0)
        return {};
    // The step that names the class: its folder's entries, with what the
    // step has before and after %g.
    const qsizetype start = pattern.lastIndexOf(u'/', at) + 1;
    qsizetype end = pattern.indexOf(u'/', at);
    if (end < 0)
        end = pattern.size();
    // For "/srv/class-%g-a/quiz" the step runs from 5 to 15 with the form at 11: before is
    // "class-" and after is "-a". Both go through withForms() so that they compare with names as
    // they stand on disk.
    const QString before = withForms(pattern.mid(start, at - start), QString());
    const QString after = withForms(pattern.mid(at + 2, end - at - 2), QString());
    QStringList classes;
    const QStringList names
            = QDir(classesFolder(pattern)).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString &name : names) {
        // The length is tested too because the two ends could overlap: with "ab" before and "ba"
        // after, "aba" matches both yet leaves no room for a class.
        if (name.size() <= before.size() + after.size() || !name.startsWith(before)
            || !name.endsWith(after))
            continue;
        // With "class-" and "-a", the entry "class-3b-a" gives "3b".
        const QString group = name.mid(before.size(), name.size() - before.size() - after.size());
        // The pattern may go on after the class step, so the whole path must be a folder:
        // "/srv/class-3b-a" without its "quiz" is not counted.
        if (fitsAPath(group) && QFileInfo(classPath(pattern, group)).isDir())
            classes << group;
    }
    return classes;
}

bool RecordFolder::fitsAPath(const QString &group)
{
    // "." and ".." would name the classes' folder or the one above it, a slash would add a step,
    // and a null character would end the path early in system calls.
    return !group.isEmpty() && group != u"." && group != u".." && !group.contains(u'/')
            && !group.contains(QChar(0));
}

RecordFolder RecordFolder::locate(Making making, const LocateInputs &inputs)
{
    const Setting setting
            = inputs.setting ? *inputs.setting : readSettingFiles(inputs.settingFiles);
    const QString own = inputs.ownFolder ? *inputs.ownFolder : ownPath();
    // Any setting file named by the reading decides, even when its setting proves unusable: there
    // is no falling back to the own folder, which would scatter the records.
    RecordFolder folder = setting.file.isEmpty()
            ? locateOwn(own, making)
            : locateSystem(setting, inputs.groups, own, making);
    // Set last because both branches build a new folder; notes are thus kept even when no system
    // setting is in effect.
    folder.m_notes = setting.notes;
    return folder;
}

RecordFolder RecordFolder::locateSystem(const FolderSetting &setting, const QStringList &groups,
                                        const QString &own, Making making)
{
    // Starts with no path, so a branch that only records a problem leaves the folder unusable.
    RecordFolder folder(QString(), own);
    folder.m_origin = Origin::System;
    folder.m_settingRepeated = setting.repeated;
    folder.m_disk = setting.disk;
    folder.m_prepared = setting.classes;
    folder.m_settingFile = setting.file;
    const QString conf = QDir::toNativeSeparators(setting.file);
    const QString written = setting.value;
    const QString form = unknownForm(written);
    const bool perClass = form.isEmpty() && classForm(written) >= 0;
    // Only a fixed path has its forms replaced here, "/srv/100%%" becoming "/srv/100%". A class
    // pattern is passed on as written, and one with an unknown form is shown as written in the
    // message.
    const QString dir = form.isEmpty() && !perClass ? withForms(written, QString()) : written;
    // Recorded before the checks, so that intendedPath() still names the folder when one of them
    // fails.
    if (dir.startsWith(u'/') && form.isEmpty() && !perClass)
        folder.m_intended = dir.endsWith(u'/') ? dir : dir + u'/';
    // The order decides which single reason is shown: an unreadable setting first, then a path
    // that is not absolute, then an unknown form. Only a setting past all three reaches the disk
    // checks.
    if (!setting.problem.isEmpty())
        folder.m_problem
                = QCoreApplication::translate("RecordFolder",
                                              "Non si può leggere l'impostazione della cartella "
                                              "del record «%1»: %2")
                          .arg(conf, setting.problem);
    else if (!dir.startsWith(u'/'))
        folder.m_problem
                = QCoreApplication::translate("RecordFolder",
                                              "La cartella del record «%1» scritta in «%2» non è "
                                              "un percorso completo")
                          .arg(dir, conf);
    else if (!form.isEmpty())
        folder.m_problem
                = QCoreApplication::translate("RecordFolder",
                                              "La cartella del record «%1» scritta in «%2» "
                                              "contiene «%3», che il gioco non conosce: le sole "
                                              "forme con % sono %g (la classe del giocatore) e "
                                              "%% (il segno %)")
                          .arg(shortened(dir), conf, form);
    else if (perClass)
        folder.locateClass(written, groups, conf);
    else
        folder.locateOne(dir, conf, making);
    return folder;
}

// The one folder the setting names: made where it is missing (unless only
// looked at), never on another disk than the one prepared.
void RecordFolder::locateOne(const QString &dir, const QString &conf, Making making)
{
    // exists() follows links, so a link to nothing is not taken for a file here and goes on to the
    // later branches.
    if (QFileInfo taken(dir); taken.exists() && !taken.isDir()) {
        m_problem = QCoreApplication::translate("RecordFolder",
                                                "Al posto della cartella del record «%1» scritta "
                                                "in «%2» c'è un file")
                            .arg(shortened(dir), conf);
    } else if (const QString wrongDisk = diskProblem(dir, m_disk); !wrongDisk.isEmpty()) {
        // A share not mounted today: never made, nor written, underneath.
        m_problem = wrongDisk;
    } else if (making == Making::LookOnly) {
        // The path is given even when the folder is not there yet: after a look only, usable()
        // does not mean that it exists.
        m_path = dir.endsWith(u'/') ? dir : dir + u'/';
    } else if (const QString reason = makeFolders(dir); !reason.isEmpty()) {
        struct stat st;
        // lstat() looks at a final link itself, so a link to nothing counts as there and is
        // reported as unusable instead of missing.
        const bool there = ::lstat(QFile::encodeName(dir).constData(), &st) == 0;
        m_problem = (there ? QCoreApplication::translate("RecordFolder",
                                                         "La cartella del record «%1» scritta in "
                                                         "«%2» non si può usare: %3")
                           : QCoreApplication::translate("RecordFolder",
                                                         "La cartella del record «%1» scritta in "
                                                         "«%2» non c'è e non si può creare: %3. "
                                                         "L'amministratore la prepara con "
                                                         "«%4 --record-folder --prepare "
                                                         "GRUPPO»"))
                            .arg(shortened(dir), conf, reason, gameCommand());
    } else {
        m_path = dir.endsWith(u'/') ? dir : dir + u'/';
    }
}

RecordFolder RecordFolder::locateOwn(const QString &own, Making making)
{
    // An empty own folder and a bare "/" both end up empty here and throw below.
    const QString dir = own.endsWith(u'/') ? own.chopped(1) : own;
    if (dir.isEmpty())
        throw QuizError(QCoreApplication::translate(
                "RecordFolder", "Non trovo una cartella in cui tenere il record."));
    if (making == Making::LookOnly)
        return RecordFolder(dir, own);
    // Cleared so that a failure that sets no error is not explained by one left from an earlier
    // call.
    errno = 0;
    if (!QDir().mkpath(dir)) {
        // Saved at once, since the file checks that follow may change errno.
        const int error = errno;
        const QFileInfo taken(dir);
        const QString reason = taken.exists() && !taken.isDir()
                ? QCoreApplication::translate("RecordFolder", "al suo posto c'è un file")
                : qt_error_string(error);
        throw QuizError(
                QCoreApplication::translate("RecordFolder",
                                            "Impossibile creare la cartella «%1» per il record: %2")
                        .arg(QDir::toNativeSeparators(dir), reason));
    }
    return RecordFolder(dir, own);
}

QString diskProblem(const QString &path, const QString &expected)
{
    // With no disk recorded any will do, and the disk is not even looked at.
    if (expected.isEmpty())
        return QString();
    // The folder, or the nearest folder above it that is there.
    QString there = QDir::cleanPath(path);
    QString found = diskAt(there);
    // While "/mnt/share/quiz" is missing, "/mnt/share" is judged, then "/mnt". An unmounted share
    // is caught this way: its empty mount point lies on the local disk, not on the one expected.
    while (found.isEmpty()) {
        const QString up = QFileInfo(there).path();
        // The root is its own parent, which ends the climb.
        if (up == there)
            return QString(); // nothing there to judge
        there = up;
        found = diskAt(there);
    }
    return diskProblem(path, expected, found);
}

QString diskProblem(const QString &path, const QString &expected, const QString &found)
{
    if (expected.isEmpty() || sameDisk(expected, found))
        return QString();
    return QCoreApplication::translate(
                   "RecordFolder",
                   "La cartella del record «%1» non è sul disco preparato per lei (%2) ma "
                   "su un altro (%3): forse il disco di rete non è collegato")
            .arg(shortened(path), expected, found);
}

QString RecordFolder::ownPath()
{
    const QString dir = appDataLocation();
    return dir.isEmpty() || dir.endsWith(u'/') ? dir : dir + u'/';
}

FolderSetting RecordFolder::readSetting(const QStringList &files)
{
    return readSettingFiles(files);
}

QStringList RecordFolder::settingFiles()
{
    return settingFilesOfProcess();
}

} // namespace records
