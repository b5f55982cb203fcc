// SPDX-FileCopyrightText: 2026 The Quizzolo authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "records/folderreport.h"

#include "core/errors.h"
#include "records/forecast.h"
#include "records/recordfolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace records {

namespace {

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
    QString above = QDir::cleanPath(path);
    while (!QFileInfo(above).isDir() && above != u"/") {
        if (QFileInfo(above).exists())
            return QStringLiteral("al posto di «%1» c'è un file").arg(above);
        above = QFileInfo(above).path();
    }
    if (::access(QFile::encodeName(above).constData(), W_OK | X_OK) != 0)
        return QStringLiteral("la cartella non c'è e non si può creare in «%1»: %2")
                .arg(above, qt_error_string(errno));
    return QString();
}

// A step of the folder's path that someone other than root or the
// folder's owner could replace with a link: the words; empty when none.
QString unsafeStep(const QString &path)
{
    struct stat folder;
    if (::stat(QFile::encodeName(path).constData(), &folder) != 0)
        return QString();
    QString above = QStringLiteral("/");
    for (const QString &part : path.split(u'/', Qt::SkipEmptyParts)) {
        const QString step = above + part;
        struct stat parent, st;
        if (::lstat(QFile::encodeName(above).constData(), &parent) != 0
            || ::lstat(QFile::encodeName(step).constData(), &st) != 0)
            return QString();
        const bool othersWrite = parent.st_mode & (S_IWGRP | S_IWOTH);
        // With the sticky bit only the owner of a name may replace it.
        const bool keptByOwner = (parent.st_mode & S_ISVTX)
                && (st.st_uid == 0 || st.st_uid == parent.st_uid || st.st_uid == folder.st_uid);
        if (othersWrite && !keptByOwner)
            return QStringLiteral("«%1» sta in «%2», in cui scrivono altri utenti: uno di loro "
                                  "potrebbe sostituirla con un collegamento (il gioco non lo "
                                  "segue, e non registra); metti la cartella del record in una "
                                  "cartella in cui scrive solo l'amministratore")
                    .arg(step, above);
        above = step + u'/';
    }
    return QString();
}

} // namespace

FolderReport reportRecordFolder()
{
    RecordFolder folder;
    QString problem;
    try {
        folder = RecordFolder::locate(RecordFolder::Making::LookOnly);
    } catch (const QuizError &e) {
        problem = e.message();
    }
    QStringList lines;
    const bool missing = folder.usable() && !QFileInfo(folder.path()).isDir();
    if (folder.usable())
        lines << QStringLiteral("Cartella del record: %1%2")
                         .arg(folder.path(),
                              missing ? QStringLiteral(" (non c'è ancora: la crea il primo gioco)")
                                      : QString());
    else
        lines << QStringLiteral("Cartella del record: nessuna");
    if (folder.origin() == RecordFolder::Origin::System)
        lines << QStringLiteral("Scelta da: l'amministratore, con RecordFolder= in %1")
                         .arg(folder.settingFile());
    else
        lines << QStringLiteral("Scelta da: nessuna impostazione di sistema (cercata in %1), "
                                "quindi la cartella di ogni giocatore")
                         .arg(RecordFolder::settingFiles().join(QLatin1String(", ")));
    if (problem.isEmpty())
        problem = !folder.usable() ? folder.problem()
                : missing          ? missingFolderProblem(folder.path())
                                   : storeProblem(folder);
    lines << QStringLiteral("Registrazione del record per l'utente %1: %2")
                     .arg(userName(),
                          problem.isEmpty() ? QStringLiteral("possibile")
                                            : QStringLiteral("impossibile: ") + problem);
    const QString unsafe = folder.origin() == RecordFolder::Origin::System && !missing
            ? unsafeStep(folder.path())
            : QString();
    if (!unsafe.isEmpty())
        lines << QStringLiteral("Cartella non sicura: %1").arg(unsafe);
    for (const QString &note : folder.settingNotes())
        lines << QStringLiteral("Impostazione ignorata: %1").arg(note);
    return {lines.join(u'\n') + u'\n',
            problem.isEmpty() && unsafe.isEmpty() && !folder.settingRepeated(),
            folder.settingNotes()};
}

} // namespace records
