// SPDX-FileCopyrightText: 2026 The Quizzolo authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "records/folderreport.h"

#include "core/errors.h"
#include "records/folderhandle.h"
#include "records/forecast.h"
#include "records/recordfolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringList>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace records {

namespace {

// The effective uid decides, as in the root checks further down. A uid with no entry in the user
// database is shown as its number, so the report has something to name.
QString userName()
{
    const uid_t uid = ::geteuid();
    if (const passwd *pw = ::getpwuid(uid))
        return QString::fromLocal8Bit(pw->pw_name);
    return QString::number(uid);
}

// A folder not made yet: the first game makes it, if the user may.
QString missingFolderProblem(const QString &path)
{
    // Climbs until a folder that exists: for /srv/quiz/3A with nothing but /srv there, it passes
    // 3A and quiz and stops at /srv. cleanPath first drops a trailing slash, which would otherwise
    // cost one step of the climb.
    QString above = QDir::cleanPath(path);
    while (!QFileInfo(above).isDir() && above != u"/") {
        // Something that exists here is not a folder, or the loop would have ended. No folder can
        // be made below it, so the climb stops and names it.
        if (QFileInfo(above).exists())
            return QCoreApplication::translate("FolderReport", "al posto di «%1» c'è un file")
                    .arg(above);
        above = QFileInfo(above).path();
    }
    // Making an entry in a folder takes both write and search permission on it, hence the two
    // flags together.
    if (::access(QFile::encodeName(above).constData(), W_OK | X_OK) != 0)
        return QCoreApplication::translate("FolderReport",
                                           "la cartella non c'è e non si può creare in «%1»: %2")
                .arg(above, qt_error_string(errno));
    return QString();
}

// A step of the folder's path that someone other than root or the
// folder's owner could replace with a link: the words; empty when none.
QString unsafeStep(const QString &path)
{
    // The folder's own owner is needed below, to accept steps that belong to them. A path that
    // cannot be examined, the empty one included, gives no words.
    struct stat folder;
    if (::stat(QFile::encodeName(path).constData(), &folder) != 0)
        return QString();
    // `above` keeps a trailing slash and `step` has none. So lstat on `above` reaches the folder
    // itself even when the previous step was a link, while lstat on `step` sees a link as the
    // link, with its own owner.
    QString above = QStringLiteral("/");
    for (const QString &part : path.split(u'/', Qt::SkipEmptyParts)) {
        const QString step = above + part;
        struct stat parent, st;
        if (::lstat(QFile::encodeName(above).constData(), &parent) != 0
            || ::lstat(QFile::encodeName(step).constData(), &st) != 0)
            return QString();
        // Group write counts as much as write for all: a parent of mode 0775 is enough to make the
        // step replaceable, unless the sticky test below clears it.
        const bool othersWrite = parent.st_mode & (S_IWGRP | S_IWOTH);
        // With the sticky bit only the owner of a name may replace it.
        const bool keptByOwner = (parent.st_mode & S_ISVTX)
                && (st.st_uid == 0 || st.st_uid == parent.st_uid || st.st_uid == folder.st_uid);
        // For /tmp/quiz made by root, /tmp (1777) is writable by others but sticky, and the name
        // is root's, so the step passes. In a parent of mode 0777 without the sticky bit the same
        // step is reported. The first such step from the root down ends the walk.
        if (othersWrite && !keptByOwner)
            return QCoreApplication::translate(
                           "FolderReport",
                           "«%1» sta in «%2», in cui scrivono altri utenti: uno di loro "
                           "potrebbe sostituirla con un collegamento (il gioco non lo "
                           "segue, e non registra); metti la cartella del record in una "
                           "cartella in cui scrive solo l'amministratore")
                    .arg(step, above);
        above = step + u'/';
    }
    return QString();
}

} // namespace

namespace {

// Where the folder is, and who chose it.
QStringList whereLines(const RecordFolder &folder, bool missing, const QStringList &settingFiles)
{
    QStringList lines;
    if (folder.usable())
        lines << QCoreApplication::translate("FolderReport", "Cartella del record: %1%2")
                         .arg(folder.path(),
                              missing ? QCoreApplication::translate(
                                      "FolderReport", " (non c'è ancora: la crea il primo gioco)")
                                      : QString());
    else
        lines << QCoreApplication::translate("FolderReport", "Cartella del record: nessuna");
    // With a system setting the line names the file that made the choice. Without one it lists the
    // files searched, so that the administrator sees where a setting would be found.
    if (folder.origin() == RecordFolder::Origin::System)
        lines << QCoreApplication::translate("FolderReport",
                                             "Scelta da: l'amministratore, con RecordFolder= in %1")
                         .arg(folder.settingFile());
    else
        lines << QCoreApplication::translate(
                         "FolderReport",
                         "Scelta da: nessuna impostazione di sistema (cercata in %1), "
                         "quindi la cartella di ogni giocatore")
                         .arg(settingFiles.join(QLatin1String(", ")));
    return lines;
}

// With a folder per class: the pattern, and each of the user's groups.
QStringList classLines(const RecordFolder &folder)
{
    QStringList lines;
    if (folder.classPattern().isEmpty())
        return lines;
    // The %g in the text stays as it is: QString::arg replaces numbered places alone, so neither
    // this one nor the one inside the pattern is touched.
    lines << QCoreApplication::translate(
                     "FolderReport",
                     "Una cartella per classe: %1, dove %g è il gruppo del giocatore")
                     .arg(folder.classPattern());
    if (folder.classesLooked().isEmpty())
        lines << QCoreApplication::translate("FolderReport", "Gruppi dell'utente %1: nessuno")
                         .arg(userName());
    // An empty `missing` means the group's folder was found; otherwise it holds the words for what
    // is wrong with it, which finish the sentence after the path.
    for (const ClassLook &look : folder.classesLooked())
        lines << QCoreApplication::translate("FolderReport", "Gruppo %1: %2")
                         .arg(look.group,
                              look.missing.isEmpty() ? QCoreApplication::translate("FolderReport",
                                                                                   "c'è la "
                                                                                   "cartella %1")
                                                               .arg(look.path)
                                                     : QCoreApplication::translate(
                                                               "FolderReport", "la cartella %1 %2")
                                                               .arg(look.path, look.missing));
    return lines;
}

// Root writes anywhere and is in no pupil's groups: what it finds says
// nothing of a pupil's game.
QStringList rootLines(const RecordFolder &folder, bool missing)
{
    QStringList lines;
    // For any other user there is nothing to add, and the caller appends an empty list.
    if (::geteuid() != 0)
        return lines;
    if (!folder.classPattern().isEmpty()) {
        const QStringList classes = RecordFolder::classesIn(folder.classPattern());
        lines << QCoreApplication::translate("FolderReport", "Classi con una cartella: %1")
                         .arg(classes.isEmpty()
                                      ? QCoreApplication::translate("FolderReport", "nessuna")
                                      : classes.join(QLatin1String(", ")));
    }
    // Folders made by a game that root starts would belong to root, so the advice is to prepare
    // the folder before the first game. A folder chosen without the system setting gets no such
    // warning.
    if (missing && folder.origin() == RecordFolder::Origin::System)
        lines << QCoreApplication::translate(
                         "FolderReport",
                         "Attenzione: un gioco avviato da root la creerebbe di root, "
                         "e gli alunni non vi potrebbero scrivere: preparala con "
                         "«%1 --record-folder --prepare GRUPPO»")
                         .arg(gameCommand());
    lines << QCoreApplication::translate(
                     "FolderReport",
                     "Da root non si sa che cosa vale per un alunno (i suoi gruppi, "
                     "i suoi permessi): chiedilo come lui, per esempio «runuser -u "
                     "ALUNNO -- %1 --record-folder»")
                     .arg(gameCommand());
    return lines;
}

// A step of the administrator's folder's path another user could replace:
// with a folder per class and none of the user's, a class's folder is
// judged (where others write beside it, one could plant another class).
QString unsafeFolder(const RecordFolder &folder, bool missing)
{
    // The judgement is about the administrator's choice, and needs a folder that is there: the
    // steps of a path not made yet cannot be examined to the end.
    if (folder.origin() != RecordFolder::Origin::System || missing)
        return QString();
    QString judged = folder.path();
    // An empty path together with a pattern is the case of a user with no class folder, such as
    // root. The first class found then stands for the others, and with no class at all the folder
    // that would hold them is judged. If there is no pattern either, the empty path goes on to
    // unsafeStep, which answers with no words.
    if (const QString pattern = folder.classPattern(); judged.isEmpty() && !pattern.isEmpty()) {
        const QStringList classes = RecordFolder::classesIn(pattern);
        judged = classes.isEmpty() ? RecordFolder::classesFolder(pattern)
                                   : RecordFolder::classPath(pattern, classes.constFirst());
    }
    return unsafeStep(judged);
}

} // namespace

// Looks without making anything. The reason why a record cannot be stored comes from the first
// stage that has one: locating the folder, then its being unusable or missing, then the store's
// own check. The text is put together in a fixed order whatever the outcome, so a failure still
// tells where the folder is and who chose it.
FolderReport reportRecordFolder(const LocateInputs &inputs)
{
    // If locate throws, this default folder is what the rest of the report describes, and
    // `problem` holds the exception's words.
    RecordFolder folder;
    QString problem;
    try {
        folder = RecordFolder::locate(RecordFolder::Making::LookOnly, inputs);
    } catch (const QuizError &e) {
        problem = e.message();
    }
    // A plain file at the path counts as missing too, since it is not a folder;
    // missingFolderProblem then finds the file and says so.
    const bool missing = folder.usable() && !QFileInfo(folder.path()).isDir();
    QStringList lines = whereLines(folder, missing, inputs.settingFiles);
    // A reason caught above is kept. The order of the cases matters: storeProblem is asked when
    // the folder is usable and there, not before.
    if (problem.isEmpty())
        problem = !folder.usable() ? folder.problem()
                : missing          ? missingFolderProblem(folder.path())
                                   : storeProblem(folder);
    lines << QCoreApplication::translate("FolderReport",
                                         "Registrazione del record per l'utente %1: %2")
                     .arg(userName(),
                          problem.isEmpty()
                                  ? QCoreApplication::translate("FolderReport", "possibile")
                                  : QCoreApplication::translate("FolderReport", "impossibile: %1")
                                            .arg(problem));
    lines << classLines(folder) << rootLines(folder, missing);
    const QString unsafe = unsafeFolder(folder, missing);
    if (!unsafe.isEmpty())
        lines << QCoreApplication::translate("FolderReport", "Cartella non sicura: %1").arg(unsafe);
    for (const QString &note : folder.settingNotes())
        lines << QCoreApplication::translate("FolderReport", "Impostazione ignorata: %1").arg(note);
    // The flag is stricter than the line about storing: that line may say "possibile" while an
    // unsafe step or a repeated setting still makes the flag false.
    return {lines.join(u'\n') + u'\n',
            problem.isEmpty() && unsafe.isEmpty() && !folder.settingRepeated(),
            folder.settingNotes()};
}

namespace {

// The setting file with each key set to its value: the line replaced where
// there is one, else put after RecordFolder=. Written aside, flushed and
// renamed over it, with its mode. Empty, or the reason.
QString writeSettingKeys(const QString &conf, const QList<std::pair<QByteArray, QByteArray>> &keys)
{
    // Rewritten as root: never a link, nor in a folder others could fill.
    struct stat st, folder;
    // lstat on the file, so that a link is seen as a link and refused below; stat on its folder,
    // because what counts there is who can write in the folder finally reached.
    if (::lstat(QFile::encodeName(conf).constData(), &st) != 0
        || ::stat(QFile::encodeName(QFileInfo(conf).path()).constData(), &folder) != 0)
        return qt_error_string(errno);
    if (!S_ISREG(st.st_mode) || st.st_uid != 0 || folder.st_uid != 0
        || (folder.st_mode & (S_IWGRP | S_IWOTH)))
        return QCoreApplication::translate(
                "FolderReport", "non è un file di root in una cartella in cui scrive solo root");
    QFile file(conf);
    if (!file.open(QIODevice::ReadOnly))
        return file.errorString();
    // Splitting keeps the empty piece after a final newline, so joining the lines again gives back
    // the same bytes where nothing was changed.
    QList<QByteArray> lines = file.readAll().split('\n');
    const auto permissions = file.permissions();
    file.close();
    // The key must be followed by an equals sign, with spaces allowed between. "RecordFolder =
    // /srv" matches RecordFolder, while "RecordFolderDisk=nfs" does not, because "Disk=nfs" is
    // left after the key. A line commented out with # does not match either.
    const auto keyOf = [](const QByteArray &line, const QByteArray &key) {
        const QByteArray trimmed = line.trimmed();
        return trimmed.startsWith(key) && trimmed.mid(key.size()).trimmed().startsWith('=');
    };
    for (const auto &[key, value] : keys) {
        const QByteArray line = key + '=' + value;
        // -1 means nothing found yet, -2 that the key's own line was replaced, and 0 or more is
        // the place to insert a new line. The search goes on past RecordFolder=, since the key's
        // own line may come later and must win over inserting a second one.
        qsizetype at = -1;
        for (qsizetype i = 0; i < lines.size(); ++i) {
            if (keyOf(lines[i], key)) {
                lines[i] = line;
                at = -2;
                break;
            }
            if (at == -1 && keyOf(lines[i], "RecordFolder"))
                at = i + 1;
        }
        // Each key searches the lines anew. When both are new, the second lands directly after
        // RecordFolder= and pushes the first one down, which does not change what they say.
        if (at >= 0)
            lines.insert(at, line);
    }
    // Until commit renames the new text over the old, the setting file is untouched, and a failure
    // at any step before that leaves it as it was. The permissions are set on the new file first,
    // so it never stands at the name with others.
    QSaveFile out(conf);
    if (!out.open(QIODevice::WriteOnly) || out.write(lines.join('\n')) < 0
        || !out.setPermissions(permissions) || !out.commit())
        return out.errorString();
    return QString();
}

} // namespace

namespace {

// One folder made (root, the group, setgid 2775) with its two empty files
// where they are missing; the folder above must be there: on a share, the
// mounted share. Made through the folder above, never through a link
// planted in its place. Adds what it did to `text`; empty, or the reason,
// with the kind of disk in `disk`.
QString prepareFolder(const QString &path, const QString &group, QString &text, QString &disk)
{
    // getgrnam answers with a buffer of its own that a later lookup may overwrite, so just the
    // number is taken from it, before anything else runs.
    const struct group *gr = ::getgrnam(group.toLocal8Bit().constData());
    if (!gr)
        return QCoreApplication::translate("FolderReport", "il gruppo «%1» non c'è").arg(group);
    const gid_t gid = gr->gr_gid;
    // Without the cleaning, "/srv/quiz/" would have an empty file name and the folder itself as
    // the one above; cleaned, it gives "quiz" in "/srv".
    const QString clean = QDir::cleanPath(path);
    const QString above = QFileInfo(clean).path();
    QString why;
    const auto parent = FolderHandle::open(above, &why);
    if (!parent)
        return QCoreApplication::translate("FolderReport", "«%1»: %2").arg(above, why);
    const QString name = QFileInfo(clean).fileName();
    // The result has four cases: 0 made, EEXIST already there, negative when made but its owner or
    // mode could not be set, and any other positive error when not made. EEXIST must be tested
    // before the last case, as it is positive too.
    if (const int made = parent->makeFolder(name, gid, 02775); made == 0) {
        text += QCoreApplication::translate("FolderReport",
                                            "Creata la cartella %1 (root:%2, 2775)\n")
                        .arg(path, group);
    } else if (made == EEXIST) {
        text += QCoreApplication::translate("FolderReport",
                                            "La cartella %1 c'è già: non la cambio\n")
                        .arg(path);
    } else if (made < 0) {
        // The sign is turned back to get the system's error number.
        return qt_error_string(-made);
    } else {
        return QCoreApplication::translate("FolderReport", "«%1»: %2")
                .arg(path, qt_error_string(made));
    }
    // Opened whether it was just made or already there. If something other than a folder holds the
    // name, the EEXIST above has let it by and this is where it stops.
    const auto dir = FolderHandle::open(clean, &why);
    if (!dir)
        return why;
    // The messages put the file's name directly after `path`, so callers must pass it ending with
    // a separator.
    for (QLatin1String file : {recordFileName, holderFileName}) {
        const int error = dir->makeFile(file, gid, 0664);
        // An existing file keeps its content, owner and mode, so preparing the same folder again
        // loses no record; the loop goes on to the other file.
        if (error == EEXIST) {
            text += QCoreApplication::translate("FolderReport",
                                                "Il file %1%2 c'è già: non lo cambio\n")
                            .arg(path, file);
            continue;
        }
        if (error != 0)
            return QCoreApplication::translate("FolderReport", "«%1%2»: %3")
                    .arg(path, file, qt_error_string(error));
        text += QCoreApplication::translate("FolderReport",
                                            "Creato il file %1%2, vuoto (root:%3, 0664)\n")
                        .arg(path, file, group);
    }
    // Read from the open folder, so it tells the disk the files were really made on.
    disk = dir->disk();
    return QString();
}

} // namespace

// Runs in three stages: all the checks, then the folders, then the setting file. The order lets a
// wrong argument stop it before anything is made, and the disk and classes are written down after
// every folder has succeeded.
FolderReport prepareRecordFolder(const QStringList &groups, PrepareDisk disks,
                                 const LocateInputs &inputs)
{
    FolderReport report;
    // Appends the reason to what the report already says, so after a failure halfway the text
    // still lists the folders and files made until then. They are not removed.
    const auto fail = [&](const QString &why) {
        report.text += QCoreApplication::translate(
                               "FolderReport", "Impossibile preparare la cartella del record: %1\n")
                               .arg(why);
        report.storable = false;
        return report;
    };
    if (::geteuid() != 0)
        return fail(QCoreApplication::translate("FolderReport", "serve l'amministratore (root)"));
    RecordFolder folder;
    try {
        folder = RecordFolder::locate(RecordFolder::Making::LookOnly, inputs);
    } catch (const QuizError &e) {
        return fail(e.message());
    }
    // Filled in before the remaining checks, so that a report that fails later carries the notes
    // too.
    report.settingNotes = folder.settingNotes();
    const QString pattern = folder.classPattern();
    const QString path = folder.intendedPath();
    // Preparing needs a system setting that gives either one path or a pattern. With a pattern the
    // path may be empty, as the folders then come from the groups given.
    if (folder.origin() != RecordFolder::Origin::System || (path.isEmpty() && pattern.isEmpty()))
        return fail(!folder.problem().isEmpty()
                            ? folder.problem()
                            : QCoreApplication::translate(
                                      "FolderReport",
                                      "nessuna impostazione di sistema la indica (scrivi "
                                      "RecordFolder= in %1)")
                                      .arg(inputs.settingFiles.value(0)));
    if (groups.isEmpty())
        return fail(QCoreApplication::translate("FolderReport", "manca il gruppo"));
    if (pattern.isEmpty() && groups.size() > 1)
        return fail(QCoreApplication::translate(
                            "FolderReport",
                            "la cartella del record è una sola (RecordFolder= in %1 non "
                            "ha %g): dai un solo gruppo")
                            .arg(folder.settingFile()));
    // All the names are checked before the first folder is made, because a group's name becomes
    // part of a path when there is a pattern.
    for (const QString &group : groups)
        if (!pattern.isEmpty() && !RecordFolder::fitsAPath(group))
            return fail(QCoreApplication::translate("FolderReport",
                                                    "«%1» non può essere il nome di una classe")
                                .arg(group));
    // Nothing is made where the prepared share should be and is not (a day
    // it is not mounted): the disk changes only when the administrator says.
    if (disks == PrepareDisk::Keep)
        for (const QString &group : groups)
            if (const QString wrong
                = diskProblem(pattern.isEmpty() ? path : RecordFolder::classPath(pattern, group),
                              folder.expectedDisk());
                !wrong.isEmpty())
                return fail(QCoreApplication::translate(
                                    "FolderReport",
                                    "%1. Nulla è stato creato. Se il disco è cambiato davvero, "
                                    "preparalo con «%2 --record-folder --prepare GRUPPO "
                                    "--new-disk»")
                                    .arg(wrong, gameCommand()));
    // Every class on one disk: the setting names one.
    QString disk;
    // Without a pattern there is exactly one group here, so the single path is prepared once. A
    // group given twice does no harm: the second pass finds everything in place.
    for (const QString &group : groups) {
        QString its;
        const QString why
                = prepareFolder(pattern.isEmpty() ? path : RecordFolder::classPath(pattern, group),
                                group, report.text, its);
        if (!why.isEmpty())
            return fail(why);
        // `disk` is empty in the first round, so the first class sets the disk and each later one
        // is compared with it. A difference ends the work before the setting is written, though
        // that class's folder is already made.
        if (!disk.isEmpty() && its != disk)
            return fail(QCoreApplication::translate(
                                "FolderReport",
                                "la cartella della classe %1 è su un altro disco (%2) "
                                "rispetto alle altre (%3)")
                                .arg(group, its, disk));
        disk = its;
    }
    // The classes prepared, known to a start on a day the share is away.
    QStringList classes = folder.preparedClasses();
    if (!pattern.isEmpty())
        for (const QString &group : groups)
            if (!classes.contains(group))
                classes << group;
    QList<std::pair<QByteArray, QByteArray>> keys;
    if (classes != folder.preparedClasses())
        keys.append({"RecordFolderClasses", classes.join(u':').toLocal8Bit()});
    // An exact comparison, narrower than sameDisk: a setting that says just "nfs" is replaced by
    // the full "nfs server:/export" once that is what was found.
    if (disk != folder.expectedDisk())
        keys.append({"RecordFolderDisk", disk.toUtf8()});
    // With no key changed the setting file is neither checked nor rewritten.
    if (const QString failed
        = keys.isEmpty() ? QString() : writeSettingKeys(folder.settingFile(), keys);
        !failed.isEmpty())
        return fail(QCoreApplication::translate("FolderReport", "«%1»: %2")
                            .arg(folder.settingFile(), failed));
    // Said after the write has succeeded; `folder` still holds the old values, so the same
    // comparison tells what was written.
    if (classes != folder.preparedClasses())
        report.text += QCoreApplication::translate("FolderReport",
                                                   "Scritto RecordFolderClasses=%1 in %2\n")
                               .arg(classes.join(u':'), folder.settingFile());
    if (disk == folder.expectedDisk()) {
        report.text += QCoreApplication::translate(
                               "FolderReport", "Il disco della cartella (%1) è già scritto in %2\n")
                               .arg(disk, folder.settingFile());
    } else {
        report.text += QCoreApplication::translate(
                               "FolderReport",
                               "Scritto RecordFolderDisk=%1 in %2: se un giorno la "
                               "cartella non è su questo disco (un disco di rete non "
                               "collegato), il gioco non vi registra\n")
                               .arg(disk, folder.settingFile());
    }
    report.storable = true;
    return report;
}

} // namespace records
