// SPDX-FileCopyrightText: 2026 The Quizzolo authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "records/recordview.h"

#include <QAbstractTableModel>
#include <QList>

namespace records {

class RecordWatch;

// Each class's record as a table for the teacher: a row a class, every
// field shown safely (what a pupil wrote in a file never reorders or hides
// the table's text). Sort keys in sortRole: the record as a number, the
// date as a time. The highest record stands out (bestRole, and said so).
class ClassRecordsModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column { Class, Record, Holder, Date, State, Note, ColumnCount };
    static constexpr int sortRole = Qt::UserRole;
    static constexpr int bestRole = Qt::UserRole + 1; // true in the best rows

    // Follows the watch's rows as they change.
    explicit ClassRecordsModel(const RecordWatch &watch, QObject *parent = nullptr);
    // Shows the rows given, once (for a table made from a list).
    explicit ClassRecordsModel(QList<ClassRecord> rows, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

    const ClassRecord &recordAt(int row) const { return m_rows.at(row); }
    // A cell's text as the table shows it.
    QString text(int row, int column) const;
    // Whether the row holds the highest record of all.
    bool isBest(int row) const;

private:
    void findBest();

    QList<ClassRecord> m_rows;
    qint64 m_best = -1;
};

// A date and time as the table shows them: 05/01/2027 10:31.
QString shownTime(const QDateTime &time);

// The record as a number, or -1 when the file holds none (empty, a word).
qint64 recordValue(const QString &record);

// The rows given as a CSV file a spreadsheet opens: UTF-8 with its mark,
// the header row, fields quoted where they must be, lines ended by CR LF.
// A field that a spreadsheet would take for a formula starts with a quote.
QByteArray csvOf(const ClassRecordsModel &model, const QList<int> &rows);
// The rows given as text to paste: a header line, then a line each, the
// fields parted by tabs, guarded against formulas as csvOf does.
QString tabbedOf(const ClassRecordsModel &model, const QList<int> &rows);
// The rows given as an HTML table, every field escaped, for printing.
QString htmlOf(const ClassRecordsModel &model, const QList<int> &rows, const QString &title);

} // namespace records
