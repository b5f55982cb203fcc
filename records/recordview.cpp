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

namespace {

using State = ClassRecord::State;

// One tab-separated row with a newline at its end. The seven fields stand in the order of the
// header viewRecords writes, so a column added or moved here must change there too.
QString line(const ClassRecord &row)
{
    QStringList fields;
    // An invalid time, as a row that holds no record has, becomes an empty string and so a dash
    // below.
    const QString storedAt = row.storedAt.isValid()
            ? row.storedAt.toString(QStringLiteral("yyyy-MM-dd HH:mm"))
            : QString();
    for (const QString &field : {row.className, row.record, row.holder, storedAt,
                                 stateWord(row.state), row.path, row.note}) {
        // The dash is chosen after shownSafely, so a field it leaves empty gets one too and the
        // row keeps its seven columns.
        const QString shown = textnumber::shownSafely(field, textnumber::ShownIn::Field);
        fields << (shown.isEmpty() ? QStringLiteral("-") : shown);
    }
    return fields.join(u'\t') + u'\n';
}

// Runs the checks from the outside in (disk, folder, pair, files) and returns at the first that
// fails, with its state and reason in the row. A QuizError from opening or reading the folder
// becomes a row as well, so one bad class does not end the list.
ClassRecord readRow(const QString &className, const QString &path, const QString &expectedDisk)
{
    ClassRecord row{className, {}, {}, {}, State::Missing, path, {}};
    const auto missing = [&](const QString &note) {
        row.state = State::Missing;
        row.note = note;
        return row;
    };
    // Comes before any look at the path: with the share away, the path may still lead to a plain
    // folder on another disk, which would be judged in its place.
    if (const QString wrongDisk = diskProblem(path, expectedDisk); !wrongDisk.isEmpty())
        return missing(wrongDisk);
    struct stat st;
    // Only ENOENT means missing. Any other error, such as EACCES, goes on to FolderHandle, whose
    // message then explains an unreadable folder.
    if (::stat(QFile::encodeName(path).constData(), &st) != 0 && errno == ENOENT)
        return missing(QCoreApplication::translate("RecordView", "la cartella non c'è"));
    std::unique_ptr<FolderHandle> folder;
    try {
        folder = std::make_unique<FolderHandle>(path);
    } catch (const QuizError &e) {
        row.state = State::Unreadable;
        row.note = e.message();
        return row;
    }
    PairOnDisk pair;
    try {
        pair = readShown(*folder);
    } catch (const QuizError &e) {
        // A name that is no regular file is a folder to mend, not a right.
        for (QLatin1String name : {recordFileName, holderFileName})
            if (folder->look(name, &st) && !oddKind(st, folder->shared()).isEmpty()) {
                row.state = State::NotPrepared;
                row.note = QStringLiteral("%1 %2").arg(name, oddKind(st, folder->shared()));
                return row;
            }
        // Neither name is of an odd kind, so the reading error itself is the best explanation.
        row.state = State::Unreadable;
        row.note = e.message();
        return row;
    }
    if (!pair.hidden.isEmpty()) {
        row.state = State::NotPrepared;
        row.note = pair.hidden;
        return row;
    }
    // While a store is under way the pair may come from its journal, so a file not there yet does
    // not mean an unprepared folder.
    if (!pair.underWay)
        for (QLatin1String name : {recordFileName, holderFileName})
            if (!folder->look(name, &st)) {
                row.state = State::NotPrepared;
                row.note = QCoreApplication::translate(
                                   "RecordView",
                                   "manca il file %1: la prepara «quizzolo "
                                   "--record-folder --prepare», o il primo gioco")
                                   .arg(name);
                return row;
            }
    // A store ends each line with CR LF: "42\r\n" is shown as "42".
    row.record = textnumber::firstLine(pair.pair.record).trimmed();
    row.holder = textnumber::firstLine(pair.pair.holder).trimmed();
    // Tested before the empty record, so that an unfinished store is reported whatever its pair
    // holds.
    if (pair.underWay) {
        row.state = State::UnderWay;
        row.note = QCoreApplication::translate(
                "RecordView",
                "una registrazione non ancora finita (la finisce il prossimo "
                "gioco che parte)");
    } else if (row.record.isEmpty()) {
        row.state = State::Empty;
        // A holder without a score is not shown, and the early return leaves the date unset.
        row.holder.clear();
        return row;
    } else {
        row.state = State::Stored;
    }
    row.storedAt = pair.storedAt;
    return row;
}

} // namespace

QString stateWord(ClassRecord::State state)
{
    switch (state) {
    case State::Stored:
        return QCoreApplication::translate("RecordView", "registrato");
    case State::Empty:
        return QCoreApplication::translate("RecordView", "vuoto");
    case State::UnderWay:
        return QCoreApplication::translate("RecordView", "in corso");
    case State::Missing:
        return QCoreApplication::translate("RecordView", "manca");
    case State::Unreadable:
        return QCoreApplication::translate("RecordView", "illeggibile");
    case State::NotPrepared:
        return QCoreApplication::translate("RecordView", "non pronta");
    case State::Waiting:
        return QCoreApplication::translate("RecordView", "in attesa");
    }
    // Reached only by a value outside the enumerators. With no default in the switch, a compiler
    // can warn when a new state has no word.
    return QString();
}

// Works out where to look and reads no record. Either problem is set or places is filled, never
// both: each return with a problem comes before the first place is added.
ClassPlaces listClassPlaces(const LocateInputs &inputs, const QStringList &classes)
{
    ClassPlaces view;
    RecordFolder folder;
    try {
        folder = RecordFolder::locate(RecordFolder::Making::LookOnly, inputs);
    } catch (const QuizError &e) {
        view.problem = e.message();
        return view;
    }
    QList<ClassPlace> &places = view.places;
    const QString pattern = folder.classPattern();
    if (!pattern.isEmpty()) {
        // A share not mounted today: the classes prepared there, each missing.
        const QString away
                = diskProblem(RecordFolder::classesFolder(pattern), folder.expectedDisk());
        // Classes asked for win, even with the disk away: asking for "3A" lists just "3A", which
        // readRow then reports as missing. Otherwise the folders present are listed or, with the
        // disk away, the prepared names, since a search there would look at the wrong disk.
        const QStringList shown = !classes.isEmpty() ? classes
                : away.isEmpty()                     ? RecordFolder::classesIn(pattern)
                                                     : folder.preparedClasses();
        // Must precede the next test, which would blame the pattern when the disk is what is
        // missing.
        if (shown.isEmpty() && !away.isEmpty()) {
            view.problem = away;
            return view;
        }
        if (shown.isEmpty()) {
            view.problem = QCoreApplication::translate(
                                   "RecordView",
                                   "Nessuna classe ha una cartella del record «%1», come "
                                   "la vuole «%2»")
                                   .arg(pattern, folder.settingFile());
            return view;
        }
        // A name that cannot be part of a path keeps its row, with an empty path that
        // readClassRecord recognises.
        for (const QString &name : shown)
            places << ClassPlace{name,
                                 RecordFolder::fitsAPath(name)
                                         ? RecordFolder::classPath(pattern, name)
                                         : QString(),
                                 folder.expectedDisk()};
    } else if (!classes.isEmpty()) {
        // A single folder serves everyone here, so a choice of classes is refused rather than
        // ignored.
        view.problem = QCoreApplication::translate(
                "RecordView",
                "Le classi si scelgono solo con una cartella per classe "
                "(%g in RecordFolder=)");
        return view;
    } else if (folder.intendedPath().isEmpty()) {
        view.problem = folder.problem();
        return view;
    } else {
        // The intended path is used even if the folder is not usable now, so that readRow can say
        // why. The empty class name prints as a dash.
        places << ClassPlace{QString(), folder.intendedPath(), folder.expectedDisk()};
    }
    return view;
}

ClassRecord readClassRecord(const ClassPlace &place)
{
    if (place.path.isEmpty())
        return ClassRecord{
                place.className,
                {},
                {},
                {},
                State::Missing,
                {},
                QCoreApplication::translate("RecordView", "non può essere il nome di una classe")};
    return readRow(place.className, place.path, place.expectedDisk);
}

// Rows keep the order of the places, and there are none when a problem is set.
ClassRecords readClassRecords(const LocateInputs &inputs, const QStringList &classes)
{
    const ClassPlaces places = listClassPlaces(inputs, classes);
    ClassRecords view;
    view.problem = places.problem;
    for (const ClassPlace &place : places.places)
        view.rows << readClassRecord(place);
    return view;
}

RecordsView viewRecords(const LocateInputs &inputs, const QStringList &classes)
{
    const ClassRecords records = readClassRecords(inputs, classes);
    RecordsView view;
    view.problem = records.problem;
    if (!records.problem.isEmpty())
        return view;
    view.text = QStringLiteral("CLASSE\tRECORD\tCAMPIONE\tDATA\tSTATO\tCARTELLA\tNOTA\n");
    for (const ClassRecord &row : records.rows) {
        view.text += line(row);
        // One row that was read is enough; later failures do not reset it.
        view.anyRead = view.anyRead || row.read();
    }
    return view;
}

} // namespace records
