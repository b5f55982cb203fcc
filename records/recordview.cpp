// SPDX-FileCopyrightText: 2026 The Quizzolo authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "records/recordview.h"

#include "core/errors.h"
#include "core/textnumber.h"
#include "records/folderhandle.h"
#include "records/recordstore.h"

#include <QCoreApplication>
#include <QFile>
#include <cerrno>
#include <memory>
#include <sys/stat.h>

namespace records {

QString shownSafely(const QString &text)
{
    QString shown;
    for (const char32_t c : text.toUcs4()) {
        switch (QChar::category(c)) {
        case QChar::Other_Control:
        case QChar::Other_Format:
        case QChar::Other_Surrogate:
        case QChar::Separator_Line:
        case QChar::Separator_Paragraph:
            shown += QChar(QChar::ReplacementCharacter);
            break;
        default:
            shown += QString::fromUcs4(&c, 1);
        }
    }
    return shown;
}

namespace {

struct Row
{
    QString className;
    QString record;
    QString holder;
    QString storedAt;
    QString state;
    QString path;
    QString note;
    bool read = false;

    QString line() const
    {
        QStringList fields;
        for (const QString *field :
             {&className, &record, &holder, &storedAt, &state, &path, &note}) {
            const QString shown = shownSafely(*field);
            fields << (shown.isEmpty() ? QStringLiteral("-") : shown);
        }
        return fields.join(u'\t') + u'\n';
    }
};

Row readRow(const QString &className, const QString &path, const QString &expectedDisk)
{
    Row row{className, {}, {}, {}, {}, path, {}};
    const auto missing = [&](const QString &note) {
        row.state = QCoreApplication::translate("RecordView", "manca");
        row.note = note;
        return row;
    };
    if (const QString wrongDisk = diskProblem(path, expectedDisk); !wrongDisk.isEmpty())
        return missing(wrongDisk);
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) != 0 && errno == ENOENT)
        return missing(QCoreApplication::translate("RecordView", "la cartella non c'è"));
    std::unique_ptr<FolderHandle> folder;
    try {
        folder = std::make_unique<FolderHandle>(path);
    } catch (const QuizError &e) {
        row.state = QCoreApplication::translate("RecordView", "illeggibile");
        row.note = e.message();
        return row;
    }
    PairOnDisk pair;
    try {
        pair = readPair(*folder);
    } catch (const QuizError &e) {
        // A name that is no regular file is a folder to mend, not a right.
        for (QLatin1String name : {recordFileName, holderFileName})
            if (folder->look(name, &st) && !oddKind(st, folder->shared()).isEmpty()) {
                row.state = QCoreApplication::translate("RecordView", "non pronta");
                row.note = QStringLiteral("%1 %2").arg(name, oddKind(st, folder->shared()));
                return row;
            }
        row.state = QCoreApplication::translate("RecordView", "illeggibile");
        row.note = e.message();
        return row;
    }
    if (!pair.underWay)
        for (QLatin1String name : {recordFileName, holderFileName})
            if (!folder->look(name, &st)) {
                row.state = QCoreApplication::translate("RecordView", "non pronta");
                row.note = QCoreApplication::translate(
                                   "RecordView",
                                   "manca il file %1: la prepara «quizzolo "
                                   "--record-folder --prepare», o il primo gioco")
                                   .arg(name);
                return row;
            }
    row.read = true;
    row.record = textnumber::firstLine(pair.pair.record).trimmed();
    row.holder = textnumber::firstLine(pair.pair.holder).trimmed();
    if (pair.underWay) {
        row.state = QCoreApplication::translate("RecordView", "in corso");
        row.note = QCoreApplication::translate(
                "RecordView",
                "una registrazione non ancora finita (la finisce il prossimo "
                "gioco che parte)");
    } else if (row.record.isEmpty()) {
        row.state = QCoreApplication::translate("RecordView", "vuoto");
        row.holder.clear();
        return row;
    } else {
        row.state = QCoreApplication::translate("RecordView", "registrato");
    }
    if (pair.storedAt.isValid())
        row.storedAt = pair.storedAt.toString(QStringLiteral("yyyy-MM-dd HH:mm"));
    return row;
}

} // namespace

RecordsView viewRecords(const LocateInputs &inputs, const QStringList &classes)
{
    RecordsView view;
    RecordFolder folder;
    try {
        folder = RecordFolder::locate(RecordFolder::Making::LookOnly, inputs);
    } catch (const QuizError &e) {
        view.problem = e.message();
        return view;
    }
    QList<Row> rows;
    const QString pattern = folder.classPattern();
    if (!pattern.isEmpty()) {
        const QStringList shown = classes.isEmpty() ? RecordFolder::classesIn(pattern) : classes;
        if (shown.isEmpty()) {
            view.problem = QCoreApplication::translate(
                                   "RecordView",
                                   "Nessuna classe ha una cartella del record «%1», come "
                                   "la vuole «%2»")
                                   .arg(pattern, folder.settingFile());
            return view;
        }
        for (const QString &name : shown) {
            if (RecordFolder::fitsAPath(name))
                rows << readRow(name, RecordFolder::classPath(pattern, name),
                                folder.expectedDisk());
            else
                rows << Row{name,
                            {},
                            {},
                            {},
                            QCoreApplication::translate("RecordView", "manca"),
                            {},
                            QCoreApplication::translate("RecordView",
                                                        "non può essere il nome di una classe"),
                            false};
        }
    } else if (!classes.isEmpty()) {
        view.problem = QCoreApplication::translate(
                "RecordView",
                "Le classi si scelgono solo con una cartella per classe "
                "(%g in RecordFolder=)");
        return view;
    } else if (folder.intendedPath().isEmpty()) {
        view.problem = folder.problem();
        return view;
    } else {
        rows << readRow(QString(), folder.intendedPath(), folder.expectedDisk());
    }
    view.text = QStringLiteral("CLASSE\tRECORD\tCAMPIONE\tDATA\tSTATO\tCARTELLA\tNOTA\n");
    for (const Row &row : std::as_const(rows)) {
        view.text += row.line();
        view.anyRead = view.anyRead || row.read;
    }
    return view;
}

} // namespace records
