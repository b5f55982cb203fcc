// SPDX-FileCopyrightText: 2026 The Quizzolo authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "records/classrecordsmodel.h"

#include "core/textnumber.h"
#include "records/recordwatch.h"

#include <QCoreApplication>
#include <QRegularExpression>

namespace records {

namespace {

// Holds the classes' records as a table for a view and writes the same table out as CSV,
// tab-separated text or HTML. The rows are a copy, either of a RecordWatch's, renewed at its
// signals, or of a fixed list. Every change to the rows must be followed by findBest(), since
// isBest() compares against the value it keeps. text() words the cells for data() and for the
// three writers, so a change there shows in all of them.
QString header(int column)
{
    switch (column) {
    case ClassRecordsModel::Class:
        return QCoreApplication::translate("ClassRecordsModel", "Classe");
    case ClassRecordsModel::Record:
        return QCoreApplication::translate("ClassRecordsModel", "Record");
    case ClassRecordsModel::Holder:
        return QCoreApplication::translate("ClassRecordsModel", "Campione");
    case ClassRecordsModel::Date:
        return QCoreApplication::translate("ClassRecordsModel", "Data");
    case ClassRecordsModel::State:
        return QCoreApplication::translate("ClassRecordsModel", "Stato");
    case ClassRecordsModel::Note:
        return QCoreApplication::translate("ClassRecordsModel", "Nota");
    }
    return QString();
}

QString folderHeader()
{
    return QCoreApplication::translate("ClassRecordsModel", "Cartella");
}

// What a spreadsheet would run as a formula stays text.
QString guarded(const QString &field)
{
    // Only the first character matters: "=1+2" becomes "'=1+2", while "1+2" stays as it is. The
    // test for empty comes first because front() needs a character.
    static const QString formulaStarts = QStringLiteral("=+-@\t\r");
    if (!field.isEmpty() && formulaStarts.contains(field.front()))
        return u'\'' + field;
    return field;
}

QString csvField(const QString &field)
{
    // Guarded before quoting, so that the apostrophe lands inside the quotes: =A,"b" becomes
    // "'=A,""b""".
    const QString text = guarded(field);
    // Spaces at either end also call for quotes, since some readers trim them from a bare field.
    if (!text.contains(u',') && !text.contains(u'"') && !text.contains(u'\n')
        && !text.contains(u'\r') && !text.startsWith(u' ') && !text.endsWith(u' '))
        return text;
    return u'"' + QString(text).replace(u'"', QStringLiteral("\"\"")) + u'"';
}

QString safe(const QString &text)
{
    // The class, record, holder, note and path pass through here before they are shown or written;
    // dates and state words are made by the program and do not.
    return textnumber::shownSafely(text, textnumber::ShownIn::Field);
}

} // namespace

QString shownTime(const QDateTime &time)
{
    return time.toLocalTime().toString(QStringLiteral("dd/MM/yyyy HH:mm"));
}

qint64 recordValue(const QString &record)
{
    // Fifteen digits fit a qint64 with room to spare, so the conversion cannot overflow. "007"
    // gives 7; an empty text, "-5" or "12a" gives -1, which sorts below a record of 0.
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,15}$"));
    return digits.match(record).hasMatch() ? record.toLongLong() : -1;
}

ClassRecordsModel::ClassRecordsModel(const RecordWatch &watch, QObject *parent)
    : QAbstractTableModel(parent), m_rows(watch.rows())
{
    findBest();
    // The lambdas hold the watch by reference; Qt drops both connections when either the watch or
    // the model is destroyed.
    connect(&watch, &RecordWatch::rowsReset, this, [this, &watch] {
        // The rows and the best value change together between begin and end, so a view that reads
        // again after the reset finds them in agreement.
        beginResetModel();
        m_rows = watch.rows();
        findBest();
        endResetModel();
    });
    connect(&watch, &RecordWatch::rowChanged, this, [this, &watch](int row) {
        // Kept to tell whether the mark moves to other rows. With 40, 55 and 60, lowering the 60
        // to 50 makes 55 the best: a row that did not change must be redrawn, so the whole table
        // is announced. With the same best, only the changed row is.
        const qint64 best = m_best;
        m_rows[row] = watch.rows().at(row);
        findBest();
        if (best != m_best)
            Q_EMIT dataChanged(index(0, 0), index(int(m_rows.size()) - 1, ColumnCount - 1));
        else
            Q_EMIT dataChanged(index(row, 0), index(row, ColumnCount - 1));
    });
}

ClassRecordsModel::ClassRecordsModel(QList<ClassRecord> rows, QObject *parent)
    : QAbstractTableModel(parent), m_rows(std::move(rows))
{
    findBest();
}

void ClassRecordsModel::findBest()
{
    // Stays -1 when no row is in the Stored state or none of those holds a readable number.
    m_best = -1;
    for (const ClassRecord &row : std::as_const(m_rows))
        if (row.state == ClassRecord::State::Stored)
            m_best = std::max(m_best, recordValue(row.record));
}

bool ClassRecordsModel::isBest(int row) const
{
    const ClassRecord &record = m_rows.at(row);
    // A best of 0 marks nobody. Equal records share the mark: with 40, 55 and 55, both 55s have
    // it.
    return m_best > 0 && record.state == ClassRecord::State::Stored
            && recordValue(record.record) == m_best;
}

int ClassRecordsModel::rowCount(const QModelIndex &parent) const
{
    // A table's cells have no children, so a valid parent has no rows.
    return parent.isValid() ? 0 : int(m_rows.size());
}

int ClassRecordsModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QString ClassRecordsModel::text(int row, int column) const
{
    // The row is not checked here: data() checks it first, and the writers rely on the rows they
    // are given.
    const ClassRecord &record = m_rows.at(row);
    switch (column) {
    case Class:
        return record.className.isEmpty()
                ? QCoreApplication::translate("ClassRecordsModel", "(tutti i giocatori)")
                : safe(record.className);
    case Record:
        return safe(record.record);
    case Holder:
        return safe(record.holder);
    case Date:
        return record.storedAt.isValid() ? shownTime(record.storedAt) : QString();
    case State:
        return stateWord(record.state);
    case Note:
        return safe(record.note);
    }
    return QString();
}

QVariant ClassRecordsModel::data(const QModelIndex &index, int role) const
{
    // A valid index has no negative row or column, so only the upper ends need a test.
    if (!index.isValid() || index.row() >= m_rows.size() || index.column() >= ColumnCount)
        return {};
    const ClassRecord &record = m_rows.at(index.row());
    const int column = index.column();
    switch (role) {
    case Qt::DisplayRole:
        return text(index.row(), column);
    case Qt::AccessibleTextRole: {
        // A screen reader reads a row as a line: each cell says its header.
        QString cell = text(index.row(), column);
        if (column == Record && isBest(index.row()))
            cell = QCoreApplication::translate("ClassRecordsModel", "%1, il più alto").arg(cell);
        // An empty note is not said at every row.
        if (cell.isEmpty() && column == Note)
            return QString();
        // The word agrees with the header's gender: "Data: nessuna", but "Campione: nessuno".
        if (cell.isEmpty())
            cell = column == Date ? QCoreApplication::translate("ClassRecordsModel", "nessuna")
                                  : QCoreApplication::translate("ClassRecordsModel", "nessuno");
        // Both values go into one arg() call: in two calls, a "%2" inside the first would be
        // replaced by the second.
        return QCoreApplication::translate("ClassRecordsModel", "%1: %2").arg(header(column), cell);
    }
    case Qt::ToolTipRole:
        // The whole note, where the column cuts it, and the folder.
        if (column == Note && !record.note.isEmpty())
            return QString(text(index.row(), column) + u'\n' + safe(record.path));
        if (column == Class || column == Note)
            return safe(record.path);
        return {};
    case bestRole:
        return isBest(index.row());
    case Qt::TextAlignmentRole:
        if (column == Record)
            return QVariant::fromValue<int>(Qt::AlignRight | Qt::AlignVCenter);
        return {};
    // Records and dates sort as numbers, so 9 comes before 10, which as text it would not. A
    // missing date gives -1, ahead of any date since 1970, and states follow the order of their
    // enum.
    case sortRole:
        switch (column) {
        case Record:
            return recordValue(record.record);
        case Date:
            return record.storedAt.isValid() ? record.storedAt.toMSecsSinceEpoch() : qint64(-1);
        case State:
            return int(record.state);
        default:
            return text(index.row(), column);
        }
    }
    return {};
}

QVariant ClassRecordsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Row headers keep the base class's numbering.
    if (orientation != Qt::Horizontal || section < 0 || section >= ColumnCount)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole)
        return header(section);
    return {};
}

// The numbers in rows index the model itself, so a sorted view must map its rows back first. Their
// order is the order of the lines.
QByteArray csvOf(const ClassRecordsModel &model, const QList<int> &rows)
{
    QStringList lines;
    QStringList fields;
    for (int column = 0; column < ClassRecordsModel::ColumnCount; ++column)
        fields << csvField(header(column));
    fields << csvField(folderHeader());
    lines << fields.join(u',');
    for (int row : rows) {
        fields.clear();
        for (int column = 0; column < ClassRecordsModel::ColumnCount; ++column) {
            // A date a spreadsheet reads as one in any language.
            const ClassRecord &record = model.recordAt(row);
            fields << csvField(column == ClassRecordsModel::Date && record.storedAt.isValid()
                                       ? record.storedAt.toLocalTime().toString(
                                               QStringLiteral("yyyy-MM-dd HH:mm"))
                                       : model.text(row, column));
        }
        fields << csvField(safe(model.recordAt(row).path));
        lines << fields.join(u',');
    }
    // The leading bytes are the UTF-8 byte order mark, by which spreadsheets recognise the
    // encoding and keep accented names intact. They are added after toUtf8(), being bytes already.
    return "\xEF\xBB\xBF" + (lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8();
}

// Nothing is quoted here, so the columns hold only while no cell contains a tab or a line break.
QString tabbedOf(const ClassRecordsModel &model, const QList<int> &rows)
{
    QStringList lines;
    QStringList fields;
    for (int column = 0; column < ClassRecordsModel::ColumnCount; ++column)
        fields << header(column);
    lines << fields.join(u'\t');
    for (int row : rows) {
        fields.clear();
        for (int column = 0; column < ClassRecordsModel::ColumnCount; ++column)
            fields << guarded(model.text(row, column));
        lines << fields.join(u'\t');
    }
    return lines.join(u'\n') + u'\n';
}

QString htmlOf(const ClassRecordsModel &model, const QList<int> &rows, const QString &title)
{
    QString html = QStringLiteral("<html><body><h2>%1</h2>"
                                  "<table border=1 cellspacing=0 cellpadding=4><thead><tr>")
                           .arg(title.toHtmlEscaped());
    for (int column = 0; column < ClassRecordsModel::ColumnCount; ++column)
        html += QStringLiteral("<th>%1</th>").arg(header(column).toHtmlEscaped());
    html += QStringLiteral("</tr></thead><tbody>");
    for (int row : rows) {
        html += QStringLiteral("<tr>");
        for (int column = 0; column < ClassRecordsModel::ColumnCount; ++column) {
            // Escaped before it meets the tags, so a holder called "<b>" prints as typed.
            const QString cell = model.text(row, column).toHtmlEscaped();
            // Bold carries the best mark onto paper, where bestRole does not reach.
            html += model.isBest(row) ? QStringLiteral("<td><b>%1</b></td>").arg(cell)
                                      : QStringLiteral("<td>%1</td>").arg(cell);
        }
        html += QStringLiteral("</tr>");
    }
    return html + QStringLiteral("</tbody></table></body></html>");
}

} // namespace records
