// SPDX-FileCopyrightText: 2026 The Quizzolo authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "records/recordfolder.h"

#include <QMainWindow>
#include <QTime>
#include <functional>
#include <memory>

class QLabel;
class QPrinter;
class QSortFilterProxyModel;
class QTableView;
class QAction;

namespace records {
class ClassRecordsModel;
class RecordWatch;
} // namespace records

// The teacher's window: every class's record at a glance, read again while
// it is open, sortable by any column, printed, saved for a spreadsheet or
// copied. It only reads: no lock, nothing written in a class folder.
class RecordsWindow : public QMainWindow
{
    Q_OBJECT

public:
    // The classes named (every class with none), as --records lists them.
    RecordsWindow(const records::LocateInputs &inputs, const QStringList &classes,
                  QWidget *parent = nullptr);
    // Over a watch made and started elsewhere (the tests').
    explicit RecordsWindow(std::unique_ptr<records::RecordWatch> watch, QWidget *parent = nullptr);
    ~RecordsWindow() override;

    // Where a person is asked: the file to save to (empty: not saved), the
    // printer (false: not printed), what went wrong. Tests script them.
    std::function<QString(const QString &suggested)> askSavePath;
    std::function<bool(QPrinter &printer)> askPrinter;
    std::function<void(const QString &problem)> tellProblem;

    records::RecordWatch &watch() const { return *m_watch; }
    // The rows as shown, top to bottom: their index in the model.
    QList<int> shownRows() const;
    // The rows selected, top to bottom; the current one when none is.
    QList<int> selectedRows() const;

    void saveCsv();
    void print();
    void copySelected();
    // Sorts by the column, or the other way round when it sorts by it now.
    void sortBy(int column);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void build();
    void showProblem();
    void showRereading();
    void updateSortActions();
    void fitToScreen();

    std::unique_ptr<records::RecordWatch> m_watch;
    records::ClassRecordsModel *m_model = nullptr;
    QSortFilterProxyModel *m_sorted = nullptr;
    QTableView *m_table = nullptr;
    QLabel *m_problem = nullptr;
    QLabel *m_changedAt = nullptr;
    QList<QAction *> m_sortActions;
    QString m_currentClass; // kept across a new list of classes
    QTime m_lastNews; // when a row last changed
};
