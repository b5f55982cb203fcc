// SPDX-FileCopyrightText: 2026 The Quizzolo authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "records/forecast.h"

#include "core/errors.h"
#include "records/folderhandle.h"
#include "records/recordfolder.h"
#include "records/recordlock.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <unistd.h>

namespace records {

namespace {

// At most this many new files stand at once during a store: the lock, the
// journal and the two new record files, a block each at least.
constexpr int filesAStoreMakes = 4;

QStringList storeNames()
{
    return {lockFileName, journalFileName, freshName(journalFileName), freshName(recordFileName),
            freshName(holderFileName)};
}

// Whether the player may write the file; root counts as a player for a
// file nobody may write (a teacher freezing the record).
bool mayWrite(const FolderHandle &folder, const QString &name, const struct stat &st)
{
    return (st.st_mode & 0222) && folder.mayAccess(name, W_OK);
}

QString fileProblem(const FolderHandle &folder, const QString &name, bool inPlace)
{
    const QString shown = shortened(folder.pathOf(name));
    struct stat st;
    if (!folder.look(name, &st))
        return QString();
    if (S_ISLNK(st.st_mode) && folder.shared())
        return QCoreApplication::translate("Forecast", "Il file «%1» %2").arg(shown, oddKind(st));
    if (folder.lookThrough(name, &st) && !S_ISREG(st.st_mode))
        return QCoreApplication::translate("Forecast", "Il file «%1» %2").arg(shown, oddKind(st));
    if (!folder.mayAccess(name, R_OK))
        return QCoreApplication::translate("Forecast", "Il file «%1» non si può leggere: %2")
                .arg(shown, qt_error_string(errno));
    bool frozen = false;
    try {
        const OpenFile file = folder.openExisting(name, O_RDONLY);
        frozen = file.frozen();
        file.stat(&st);
    } catch (const QuizError &e) {
        return e.message();
    }
    if (frozen)
        return QCoreApplication::translate("Forecast",
                                           "Il file «%1» è protetto contro ogni modifica")
                .arg(shown);
    // A pupil with a hard link there to a file of the player's own would
    // have it rewritten: in place, only a file with no other name.
    if (inPlace && st.st_nlink != 1)
        return QCoreApplication::translate(
                       "Forecast",
                       "Il file «%1» ha anche un altro nome (un collegamento fisico): non "
                       "si riscrive")
                .arg(shown);
    // In a folder with the sticky bit (as /tmp) only a file's owner may
    // replace it.
    const struct stat &dir = folder.self();
    if (!inPlace && ::geteuid() != 0 && (dir.st_mode & S_ISVTX) && dir.st_uid != ::geteuid()
        && st.st_uid != ::geteuid())
        return QCoreApplication::translate(
                       "Forecast",
                       "Il file «%1» è di un altro utente e la sua cartella permette "
                       "di sostituirlo solo a lui")
                .arg(shown);
    if (!mayWrite(folder, name, st))
        return QCoreApplication::translate("Forecast", "Il file «%1» è in sola lettura").arg(shown);
    return QString();
}

// The lock is taken for real, once: a file made exclusively beside it, as
// a store makes its lock on any disk, and removed again.
QString lockProblem(const FolderHandle &folder)
{
    const QString trial
            = lockAttemptName(QByteArray::number(QRandomGenerator::system()->generate64(), 16));
    if (!folder.createExclusive(trial).isOpen())
        return QCoreApplication::translate(
                       "Forecast",
                       "Nella cartella «%1» non si può prendere il blocco del record: %2")
                .arg(shortened(folder.path()), qt_error_string(errno));
    folder.discard(trial);
    return QString();
}

QString folderProblem(const FolderHandle &folder, int filesToMake)
{
    const QString shown = shortened(folder.path());
    if (!folder.mayAccess(QStringLiteral("."), W_OK | X_OK))
        return QCoreApplication::translate("Forecast",
                                           "Nella cartella «%1» non si può scrivere: %2")
                .arg(shown, qt_error_string(errno));
    // A file system that gives no sizes (f_blocks 0) is not taken as full:
    // the trial lock below tells.
    if (const auto space = folder.space(); space && space->f_blocks != 0) {
        const struct statvfs &disk = *space;
        const bool root = ::geteuid() == 0;
        const unsigned long long blockBytes = qMax<unsigned long long>(disk.f_frsize, 4096);
        const unsigned long long freeBytes
                = (root ? disk.f_bfree : disk.f_bavail) * (unsigned long long)disk.f_frsize;
        if (freeBytes < filesToMake * blockBytes)
            return QCoreApplication::translate("Forecast", "Il disco della cartella «%1» è pieno")
                    .arg(shown);
        if (disk.f_files > 0 && (root ? disk.f_ffree : disk.f_favail) < (unsigned long)filesToMake)
            return QCoreApplication::translate(
                           "Forecast",
                           "Il disco della cartella «%1» non ha più posto per nuovi file")
                    .arg(shown);
    }
    // What a store leaves or removes may be anything but a folder; the lock
    // must be a lock.
    for (const QString &name : storeNames()) {
        struct stat st;
        if (!folder.look(name, &st))
            continue;
        if (S_ISDIR(st.st_mode))
            return QCoreApplication::translate("Forecast",
                                               "Al posto del file «%1» c'è una cartella")
                    .arg(shortened(folder.pathOf(name)));
        if (name == lockFileName && !S_ISREG(st.st_mode))
            return QCoreApplication::translate("Forecast", "Il file «%1» %2")
                    .arg(shortened(folder.pathOf(name)), oddKind(st, folder.shared()));
    }
    // In a folder with the sticky bit (as /tmp) only a file's owner may
    // remove it: a store of a classmate's cut short (a logout, a power cut)
    // would leave its lock and journal for good.
    if (folder.shared() && ::geteuid() != 0 && (folder.self().st_mode & S_ISVTX)
        && folder.self().st_uid != ::geteuid())
        return QCoreApplication::translate(
                       "Forecast",
                       "La cartella «%1» ha lo sticky bit (come /tmp): un compagno non "
                       "potrebbe completare né liberare una registrazione interrotta, "
                       "quindi non va bene per il record di una classe")
                .arg(shown);
    return lockProblem(folder);
}

} // namespace

QString nameTooLong(const QString &directory)
{
    // The longest name a copy taking the lock gives its own file.
    const QString attempt = lockFileName + QLatin1String(".4194304.0123456789ab.0123456789abcdef");
    for (const QString &name :
         storeNames() + QStringList{recordFileName, holderFileName, attempt}) {
        const QString path = directory + name;
        const long nameMax = ::pathconf(QFile::encodeName(directory).constData(), _PC_NAME_MAX);
        if (QFile::encodeName(path).size() >= PATH_MAX
            || QFile::encodeName(name).size() > (nameMax > 0 ? nameMax : NAME_MAX))
            return QCoreApplication::translate(
                           "Forecast",
                           "Il percorso della cartella «%1» (%2 caratteri) è troppo lungo "
                           "per i file del record")
                    .arg(shortened(directory))
                    .arg(directory.size());
    }
    return QString();
}

bool writesInPlace(const FolderHandle &folder)
{
    if (folder.mayAccess(QStringLiteral("."), W_OK | X_OK) || (errno != EACCES && errno != EPERM))
        return false;
    for (QLatin1String name : {recordFileName, holderFileName}) {
        struct stat st;
        if (!folder.look(name, &st) || !S_ISREG(st.st_mode) || !mayWrite(folder, name, st))
            return false;
    }
    return true;
}

QString storeProblem(const FolderHandle &folder, bool lockHeld)
{
    const int filesToMake = filesAStoreMakes - (lockHeld ? 1 : 0);
    const bool inPlace = writesInPlace(folder);
    if (!inPlace)
        if (const QString problem = folderProblem(folder, filesToMake); !problem.isEmpty())
            return problem;
    for (QLatin1String name : {recordFileName, holderFileName}) {
        const Place place = placeOf(folder, name);
        if (place.elsewhere && !inPlace)
            if (const QString problem = folderProblem(*place.folder, filesToMake);
                !problem.isEmpty())
                return problem;
        if (const QString problem = fileProblem(*place.folder, place.name, inPlace);
            !problem.isEmpty())
            return problem;
    }
    return QString();
}

QString storeProblem(const RecordFolder &folder)
{
    if (!folder.usable())
        return folder.problem();
    if (const QString problem = nameTooLong(folder.path()); !problem.isEmpty())
        return problem;
    try {
        const FolderHandle handle(folder.path());
        return storeProblem(handle);
    } catch (const QuizError &e) {
        return e.message();
    }
}

} // namespace records
