// SPDX-FileCopyrightText: 2026 The Quizzolo authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "game/recordswindow.h"

#include "records/classrecordsmodel.h"
#include "records/recordwatch.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QCollator>
#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QFont>
#include <QHeaderView>
#include <QKeySequence>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPrintDialog>
#include <QPrinter>
#include <QSaveFile>
#include <QScreen>
#include <QSortFilterProxyModel>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTableView>
#include <QTextDocument>
#include <QTimer>
#include <QVBoxLayout>

using records::ClassRecordsModel;

namespace {

// Sorted as a teacher counts: 2A before 10A; the best rows in bold.
class SortedRecords : public QSortFilterProxyModel
{
public:
    // Numeric mode compares runs of digits by value; character by character "10A" would come
    // before "2A", as '1' is below '2'.
    explicit SortedRecords(QObject *parent) : QSortFilterProxyModel(parent)
    {
        m_collator.setNumericMode(true);
        m_collator.setCaseSensitivity(Qt::CaseInsensitive);
        // lessThan() reads its keys through this role, so the order follows the model's sort keys
        // and not the texts shown in the cells.
        setSortRole(ClassRecordsModel::sortRole);
        setDynamicSortFilter(true);
    }

    // The inner index.data() comes back into this method with bestRole, which skips the font
    // branch, so it cannot recurse further.
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (role == Qt::FontRole && index.data(ClassRecordsModel::bestRole).toBool()) {
            // Bold is the one attribute set on this font; the delegate takes family and size from
            // the view's own font.
            QFont bold;
            bold.setBold(true);
            return bold;
        }
        return QSortFilterProxyModel::data(index, role);
    }

protected:
    // Must be a strict order: two rows alike in key and class give false both ways round, as the
    // sort requires. The left key's type picks the comparison, so the keys of one column need to
    // share a type.
    bool lessThan(const QModelIndex &left, const QModelIndex &right) const override
    {
        const QVariant a = left.data(sortRole());
        const QVariant b = right.data(sortRole());
        if (a.typeId() == QMetaType::QString) {
            // Texts the collator finds equal, such as two that differ in case alone, fall through
            // to the class comparison below.
            if (const int order = m_collator.compare(a.toString(), b.toString()); order != 0)
                return order < 0;
        } else if (a != b) {
            // Values with no defined order between them are not Less, so they give false in both
            // directions.
            return QVariant::compare(a, b) == QPartialOrdering::Less;
        }
        // Equal keys keep the classes' order.
        return m_collator.compare(left.siblingAtColumn(ClassRecordsModel::Class).data().toString(),
                                  right.siblingAtColumn(ClassRecordsModel::Class).data().toString())
                < 0;
    }

private:
    // Fixed to Italian, so the order does not change with the system's locale.
    QCollator m_collator{QLocale(QLocale::Italian, QLocale::Italy)};
};

} // namespace

// The other constructor runs first and connects the watch's signals in build(), so nothing the
// watch announces from start() on is missed. build() wrote the status line before the start; it is
// written again here with the period the running watch reports.
RecordsWindow::RecordsWindow(const records::LocateInputs &inputs, const QStringList &classes,
                             QWidget *parent)
    : RecordsWindow(std::make_unique<records::RecordWatch>(inputs, classes), parent)
{
    m_watch->start();
    showRereading();
}

// Takes ownership of the watch and does not start it. The three questions get their dialogs here
// as defaults; saveCsv() and print() reach the person through these members alone, so replacing
// one after construction is enough to keep its dialog from opening.
RecordsWindow::RecordsWindow(std::unique_ptr<records::RecordWatch> watch, QWidget *parent)
    : QMainWindow(parent), m_watch(std::move(watch))
{
    askSavePath = [this](const QString &suggested) {
        return QFileDialog::getSaveFileName(this, tr("Salva i record come CSV"), suggested,
                                            tr("File CSV (*.csv)"));
    };
    askPrinter = [this](QPrinter &printer) {
        QPrintDialog dialog(&printer, this);
        dialog.setWindowTitle(tr("Stampa i record delle classi"));
        return dialog.exec() == QDialog::Accepted;
    };
    tellProblem = [this](const QString &problem) {
        QMessageBox::warning(this, tr("Record delle classi"), problem);
    };
    build();
}

// Defined here because the header only declares RecordWatch, and unique_ptr needs the whole type
// to delete it.
RecordsWindow::~RecordsWindow() = default;

void RecordsWindow::build()
{
    setObjectName(QStringLiteral("RecordsWindow"));
    setWindowTitle(tr("Record delle classi - Quizzolo"));
    setWindowIcon(QIcon(QStringLiteral(":/assets/window.ico")));

    m_model = new ClassRecordsModel(*m_watch, this);
    m_sorted = new SortedRecords(this);
    // From here on there are two row numberings: the table and its selection use the sorted
    // model's, while recordAt() and the export functions use the source model's. Indexes have to
    // be mapped whenever they cross over.
    m_sorted->setSourceModel(m_model);

    auto *central = new QWidget(this);
    auto *layout = new QVBoxLayout(central);
    m_problem = new QLabel(central);
    m_problem->setObjectName(QStringLiteral("lblProblem"));
    m_problem->setWordWrap(true);
    // Left to guess the format, the label would render a message that looks like HTML as markup.
    m_problem->setTextFormat(Qt::PlainText);
    m_problem->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_problem->hide();
    layout->addWidget(m_problem);

    m_table = new QTableView(central);
    m_table->setObjectName(QStringLiteral("tblRecords"));
    m_table->setAccessibleName(tr("Record delle classi"));
    m_table->setModel(m_sorted);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab leaves the table for the next widget instead of stepping from cell to cell.
    m_table->setTabKeyNavigation(false);
    // Turning sorting on sorts at once by whatever the header's indicator says; sortByColumn()
    // below then sets the starting order.
    m_table->setSortingEnabled(true);
    m_table->setWordWrap(false);
    m_table->setAlternatingRowColors(true);
    m_table->verticalHeader()->hide();
    m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_table->horizontalHeader()->setStretchLastSection(true);
    m_table->sortByColumn(ClassRecordsModel::Class, Qt::AscendingOrder);
    m_table->installEventFilter(this);
    layout->addWidget(m_table);
    setCentralWidget(central);

    // File
    QMenu *file = menuBar()->addMenu(tr("&File"));
    QAction *print = file->addAction(tr("&Stampa..."), this, &RecordsWindow::print);
    print->setShortcut(QKeySequence::Print);
    QAction *save = file->addAction(tr("Salva come &CSV..."), this, &RecordsWindow::saveCsv);
    save->setShortcut(QKeySequence::Save);
    file->addSeparator();
    QAction *close = file->addAction(tr("&Chiudi"), this, &QWidget::close);
    close->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_W), QKeySequence(Qt::CTRL | Qt::Key_Q)});

    // Modifica
    QMenu *edit = menuBar()->addMenu(tr("&Modifica"));
    QAction *copy
            = edit->addAction(tr("&Copia le righe scelte"), this, &RecordsWindow::copySelected);
    copy->setShortcut(QKeySequence::Copy);
    QAction *all = edit->addAction(tr("Seleziona &tutto"), m_table, &QAbstractItemView::selectAll);
    all->setShortcut(QKeySequence::SelectAll);

    // Visualizza
    QMenu *view = menuBar()->addMenu(tr("&Visualizza"));
    QAction *refresh
            = view->addAction(tr("&Rileggi ora"), m_watch.get(), &records::RecordWatch::refresh);
    refresh->setShortcut(QKeySequence::Refresh);
    QMenu *sortMenu = view->addMenu(tr("&Ordina per"));
    auto *sortGroup = new QActionGroup(this);
    for (int column = 0; column < ClassRecordsModel::ColumnCount; ++column) {
        const QString name = m_model->headerData(column, Qt::Horizontal).toString();
        QAction *action = sortMenu->addAction(name, this, [this, column] { sortBy(column); });
        action->setCheckable(true);
        sortGroup->addAction(action);
        // The position in this list is the column number, which updateSortActions() relies on.
        m_sortActions << action;
    }
    // The check marks are set by updateSortActions() from the header, so the group must not
    // enforce a choice of its own.
    sortGroup->setExclusionPolicy(QActionGroup::ExclusionPolicy::None);
    // Also covers a click on a header, which sorts without going through sortBy(). The first sort
    // came before this connection, hence the direct call that follows.
    connect(m_table->horizontalHeader(), &QHeaderView::sortIndicatorChanged, this,
            &RecordsWindow::updateSortActions);
    updateSortActions();

    m_changedAt = new QLabel(this);
    m_changedAt->setObjectName(QStringLiteral("lblChangedAt"));
    statusBar()->addWidget(m_changedAt, 1);
    showRereading();

    connect(m_watch.get(), &records::RecordWatch::problemChanged, this,
            &RecordsWindow::showProblem);
    connect(m_watch.get(), &records::RecordWatch::rowChanged, this, [this] {
        m_lastNews = QTime::currentTime();
        showRereading();
    });
    // A new list of classes keeps the class the teacher is on.
    connect(m_model, &QAbstractItemModel::modelAboutToBeReset, this, [this] {
        // Taken before the reset, while the current index can still be mapped to a source row;
        // afterwards the old indexes mean nothing.
        const QModelIndex current = m_sorted->mapToSource(m_table->currentIndex());
        m_currentClass = current.isValid() ? m_model->recordAt(current.row()).className : QString();
    });
    // Slots run in the order they were connected. The sorted model connected itself in
    // setSourceModel(), so it has already been reset when this handler asks it for indexes.
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] {
        // The first row shown is the fallback when the remembered class is no longer listed. With
        // no rows at all the index is invalid and nothing is selected.
        QModelIndex current = m_sorted->index(0, 0);
        for (int row = 0; row < m_model->rowCount(); ++row)
            if (m_model->recordAt(row).className == m_currentClass)
                current = m_sorted->mapFromSource(m_model->index(row, 0));
        if (current.isValid())
            m_table->selectionModel()->setCurrentIndex(
                    current, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        fitToScreen();
    });
    fitToScreen();
}

bool RecordsWindow::eventFilter(QObject *watched, QEvent *event)
{
    // A screen reader is told of the current row only as it changes with
    // the focus in the table: rows read before the window had the focus
    // would leave it saying the table alone.
    if (watched == m_table && event->type() == QEvent::FocusIn) {
        // Delayed until the event loop runs again, when the focus change is complete; the focus
        // may have moved on by then, so it is checked again. With the table as context, the call
        // is dropped if the table is destroyed first.
        QTimer::singleShot(0, m_table, [this] {
            const QModelIndex current = m_table->currentIndex();
            if (!m_table->hasFocus() || !current.isValid())
                return;
            QItemSelectionModel *selection = m_table->selectionModel();
            const QSignalBlocker quiet(selection);
            // Setting the same current index again would announce nothing. It is cleared silently,
            // then set with signals on, so that a change is announced; NoUpdate leaves the
            // selected rows as they are.
            selection->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
            selection->blockSignals(false);
            selection->setCurrentIndex(current, QItemSelectionModel::NoUpdate);
        });
    }
    return QMainWindow::eventFilter(watched, event);
}

// Runs when the window is built and after each model reset. A hidden window is sized and centred;
// a visible one is touched only when the table has become too wide for it.
void RecordsWindow::fitToScreen()
{
    // As wide as the table's text, within the screen the window is on.
    m_table->resizeColumnsToContents();
    int width = m_table->verticalHeader()->width() + 4 * m_table->frameWidth();
    for (int column = 0; column < ClassRecordsModel::ColumnCount; ++column)
        width += m_table->horizontalHeader()->sectionSize(column);
    // Height for 4 to 12 rows: 2 classes still get 4, and 30 get 12 with the rest reached by
    // scrolling.
    const int rows = std::max(4, std::min(12, m_model->rowCount()));
    const int height = menuBar()->sizeHint().height() + statusBar()->sizeHint().height()
            + m_table->horizontalHeader()->sizeHint().height()
            + rows * m_table->verticalHeader()->defaultSectionSize() + 64;
    // Leaves the size and place the person chose. Height is not considered, since extra rows can
    // scroll.
    if (isVisible() && width <= this->width())
        return;
    const QScreen *on = screen() ? screen() : QGuiApplication::primaryScreen();
    const QRect room = on ? on->availableGeometry() : QRect(0, 0, 1024, 768);
    // A frame the window manager adds, as far as it is known yet.
    const QSize frame = isVisible() ? frameGeometry().size() - size() : QSize(16, 40);
    // On a free area of 1920 x 1040 with the assumed 16 x 40 frame, the most is 1728 - 16 = 1712
    // by 936 - 40 = 896.
    const QSize most = room.size() * 9 / 10 - frame;
    // The current size, or 480 x 240 while hidden, is the lower bound, and the screen's limit wins
    // over it. A hidden window whose table needs 600 becomes 632 wide.
    resize(std::min(std::max(width + 32, isVisible() ? this->width() : 480), most.width()),
           std::min(std::max(height, isVisible() ? this->height() : 240), most.height()));
    // Whole on its screen, frame included, wherever the window manager
    // would put it.
    const QSize whole = size() + frame;
    const QPoint at
            = isVisible() ? pos() : room.center() - QPoint(whole.width(), whole.height()) / 2;
    // QRect::right() is the last pixel inside, so 1 is added to get the edge. With a 1920 wide
    // area starting at 0 and a whole width of 648, x may go from 0 to 1272.
    move(std::clamp(at.x(), room.left(), room.right() + 1 - whole.width()),
         std::clamp(at.y(), room.top(), room.bottom() + 1 - whole.height()));
}

void RecordsWindow::showRereading()
{
    const int period = m_watch->periodMs();
    // With no period there is no timed rereading to promise, so the text names the key of the
    // refresh action instead.
    if (period <= 0) {
        m_changedAt->setText(tr("Si rileggono con F5."));
        return;
    }
    // Whole seconds, at least one: 2500 ms shows 2, and 500 ms shows 1 rather than 0. The number
    // also picks the singular or plural form of the translation.
    const int seconds = std::max(1, period / 1000);
    m_changedAt->setText(
            m_lastNews.isValid()
                    ? tr("Si rileggono da sole ogni %n secondi. Ultima novità alle %1.", nullptr,
                         seconds)
                              .arg(m_lastNews.toString(QStringLiteral("HH:mm:ss")))
                    : tr("Si rileggono da sole ogni %n secondi.", nullptr, seconds));
}

// Puts the watch's two messages on lines of their own, leaving out an empty one; with both empty
// the label hides and gives its space back to the table.
void RecordsWindow::showProblem()
{
    QStringList said;
    for (const QString &text : {m_watch->problem(), m_watch->listWaiting()})
        if (!text.isEmpty())
            said << text;
    m_problem->setText(said.join(u'\n'));
    m_problem->setVisible(!said.isEmpty());
}

void RecordsWindow::updateSortActions()
{
    const int sorted = m_table->horizontalHeader()->sortIndicatorSection();
    for (int column = 0; column < m_sortActions.size(); ++column)
        m_sortActions[column]->setChecked(column == sorted);
}

void RecordsWindow::sortBy(int column)
{
    QHeaderView *header = m_table->horizontalHeader();
    // Sorted by column 0 ascending, choosing 0 gives descending and choosing it once more
    // ascending; any other column starts ascending.
    const Qt::SortOrder order = header->sortIndicatorSection() == column
                    && header->sortIndicatorOrder() == Qt::AscendingOrder
            ? Qt::DescendingOrder
            : Qt::AscendingOrder;
    m_table->sortByColumn(column, order);
    // Choosing a checkable entry flips its mark before this method runs, so picking the sorted
    // column again would leave it unmarked without this call.
    updateSortActions();
}

// Walks the sorted model and maps back, so what is saved or printed comes in the order on screen.
QList<int> RecordsWindow::shownRows() const
{
    QList<int> rows;
    for (int row = 0; row < m_sorted->rowCount(); ++row)
        rows << m_sorted->mapToSource(m_sorted->index(row, 0)).row();
    return rows;
}

// Goes row by row instead of asking for the selection's list, which need not run from top to
// bottom. The result is empty only when there is no current row either.
QList<int> RecordsWindow::selectedRows() const
{
    QList<int> rows;
    const QItemSelectionModel *selection = m_table->selectionModel();
    for (int row = 0; row < m_sorted->rowCount(); ++row)
        if (selection->isRowSelected(row, {}))
            rows << m_sorted->mapToSource(m_sorted->index(row, 0)).row();
    if (rows.isEmpty() && m_table->currentIndex().isValid())
        rows << m_sorted->mapToSource(m_table->currentIndex()).row();
    return rows;
}

void RecordsWindow::saveCsv()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // The ISO date has no slashes, which would otherwise be taken for folders in the path.
    const QString suggested
            = QDir(folder.isEmpty() ? QDir::homePath() : folder)
                      .filePath(tr("record-delle-classi-%1.csv")
                                        .arg(QDate::currentDate().toString(Qt::ISODate)));
    const QString path = askSavePath(suggested);
    if (path.isEmpty())
        return;
    // QSaveFile writes to a temporary file and replaces the target at commit(), so a failure at
    // any of these steps leaves an existing file as it was.
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(records::csvOf(*m_model, shownRows())) < 0
        || !out.commit()) {
        tellProblem(tr("Non ho potuto salvare «%1»: %2").arg(path, out.errorString()));
        return;
    }
    // A temporary message covers the rereading text, which returns after the ten seconds.
    statusBar()->showMessage(tr("Salvati in «%1».").arg(path), 10000);
}

// Prints all rows shown, whatever is selected. The dialog sets up this same printer object, so it
// must be asked before the document is printed.
void RecordsWindow::print()
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(tr("Record delle classi"));
    if (!askPrinter(printer))
        return;
    QTextDocument document;
    document.setHtml(records::htmlOf(*m_model, shownRows(),
                                     tr("Record delle classi, %1")
                                             .arg(QDateTime::currentDateTime().toString(
                                                     QStringLiteral("dd/MM/yyyy HH:mm")))));
    document.print(&printer);
    if (printer.printerState() == QPrinter::Error)
        tellProblem(tr("La stampa non è riuscita."));
}

void RecordsWindow::copySelected()
{
    const QList<int> rows = selectedRows();
    // Leaves the clipboard's present content alone when there is nothing to copy.
    if (rows.isEmpty())
        return;
    // One copy in two forms: a program that pastes takes the table or the tabbed text, whichever
    // it supports. The clipboard takes ownership of the object, so it must not be deleted here.
    auto *data = new QMimeData;
    data->setText(records::tabbedOf(*m_model, rows));
    data->setHtml(records::htmlOf(*m_model, rows, tr("Record delle classi")));
    QGuiApplication::clipboard()->setMimeData(data);
    statusBar()->showMessage(tr("Copiate %n righe.", nullptr, int(rows.size())), 5000);
}
