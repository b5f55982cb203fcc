// SPDX-FileCopyrightText: 2026 The Quizzolo authors
// SPDX-License-Identifier: GPL-3.0-or-later

// The teacher's window, offscreen: its rows sorted as a teacher counts,
// saved, copied and printed as shown, by keyboard alone, on every screen;
// a new list of classes keeps her place.

#include "bytes.h"
#include "game/recordswindow.h"
#include "recordhelpers.h"
#include "records/classrecordsmodel.h"
#include "records/recordwatch.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QPrinter>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

using namespace Qt::StringLiterals;
using records::ClassPlace;
using records::ClassPlaces;
using records::ClassRecord;
using records::RecordWatch;
using State = ClassRecord::State;

namespace {

// Four classes, as the folders hold them: class -> (record, holder).
ClassRecord rowOf(const ClassPlace &place)
{
    // Keyed by class name alone; the empty list for 4C marks a class folder that holds no record
    // yet.
    static const QHash<QString, QStringList> held{{u"10A"_s, {u"12"_s, u"Ugo"_s}},
                                                  {u"2B"_s, {u"57"_s, u"Zeno"_s}},
                                                  {u"3A"_s, {u"42"_s, u"Anna Nicolò"_s}},
                                                  {u"4C"_s, {}}};
    // value() gives an empty list for a name that is not in the table, so the long-named classes
    // of fitsTheScreen come out as Empty rows, just like 4C.
    const QStringList pair = held.value(place.className);
    if (pair.isEmpty())
        return ClassRecord{place.className, {}, {}, {}, State::Empty, place.path, {}};
    // Every stored row carries the same fixed date, so the saved and copied texts can be compared
    // letter for letter.
    return ClassRecord{
            place.className, pair[0],    pair[1], QDateTime(QDate(2027, 1, 5), QTime(10, 31)),
            State::Stored,   place.path, {}};
}

// The list function is called afresh each time the watch asks for the places. A test can therefore
// capture its own list by reference, change it and call refresh() to play a folder being made.
std::unique_ptr<RecordWatch> watchOf(std::function<QStringList()> classes)
{
    return std::make_unique<RecordWatch>([classes] { return placesOf(classes()); }, rowOf);
}

// Found by object name: if the window renames its table, this string must follow.
QTableView *table(const RecordsWindow &window)
{
    return window.findChild<QTableView *>(u"tblRecords"_s);
}

// The classes top to bottom, as the table shows them.
QStringList shownClasses(const RecordsWindow &window)
{
    QStringList names;
    // Read from the view's own model, not from the watch's rows, so the names come in the order
    // the sorting gave them.
    const QAbstractItemModel *model = table(window)->model();
    for (int row = 0; row < model->rowCount(); ++row)
        names << model->index(row, records::ClassRecordsModel::Class).data().toString();
    return names;
}

// A window whose rows are all in.
std::unique_ptr<RecordsWindow> openWindow(std::function<QStringList()> classes)
{
    auto window = std::make_unique<RecordsWindow>(watchOf(std::move(classes)));
    window->watch().start(0, 0);
    QSignalSpy reset(&window->watch(), &RecordWatch::rowsReset);
    // The rows may already be in when the spy is made, and then there is no signal left to wait
    // for; only an empty list waits, up to ten seconds. A timeout gives null, which is why the
    // tests verify the window before using it.
    if (window->watch().rows().isEmpty() && !reset.wait(10000))
        return nullptr;
    return window;
}

// Given in plain text order, with 10A first, so that 2B on top shows that the window did its own
// sorting.
const QStringList fourClasses{u"10A"_s, u"2B"_s, u"3A"_s, u"4C"_s};

} // namespace

// No window is shared: each test builds its own over the fixed rows of rowOf. Tests that save or
// print replace the window's askSavePath, askPrinter and tellProblem, so no dialog waits for a
// person. The clipboard, however, is common to all the tests.
class TestRecordsWindow : public QObject
{
    Q_OBJECT

private slots:
    void sortsAsATeacherCounts_data();
    void sortsAsATeacherCounts();
    void savesTheRowsAsShown();
    void aSaveThatFailsSaysSo();
    void copiesTheSelectedRows();
    void printsEveryRow();
    void everyCommandHasAKey_data();
    void everyCommandHasAKey();
    void aNewListKeepsTheTeachersPlace();
    void aProblemIsShownAboveTheTable();
    void fitsTheScreen();
};

void TestRecordsWindow::sortsAsATeacherCounts_data()
{
    // Each entry is one call of sortBy, in order; an empty list checks the order the window opens
    // with.
    QTest::addColumn<QList<int>>("columns"); // chosen in turn from "Ordina per"
    QTest::addColumn<QStringList>("shown");
    using M = records::ClassRecordsModel;
    QTest::newRow("at the start -> by class, 2B before 10A")
            << QList<int>() << QStringList({u"2B"_s, u"3A"_s, u"4C"_s, u"10A"_s});
    // The window opens sorted by class upwards, so a single choice of the same column already
    // turns it round.
    QTest::newRow("class again -> the other way round")
            << QList<int>{M::Class} << QStringList({u"10A"_s, u"4C"_s, u"3A"_s, u"2B"_s});
    // No record, then 12, 42 and 57: 4C, 10A, 3A, 2B.
    QTest::newRow("record -> no record first, then by number")
            << QList<int>{M::Record} << QStringList({u"4C"_s, u"10A"_s, u"3A"_s, u"2B"_s});
    QTest::newRow("record twice -> the best class on top")
            << QList<int>{M::Record, M::Record}
            << QStringList({u"2B"_s, u"3A"_s, u"10A"_s, u"4C"_s});
    QTest::newRow("holder -> by name")
            << QList<int>{M::Holder} << QStringList({u"4C"_s, u"3A"_s, u"10A"_s, u"2B"_s});
    // Three rows tie as stored, and the tie is settled by class as a teacher counts, so 10A comes
    // after 3A; the empty 4C is last.
    QTest::newRow("state -> stored first, equal ones by class")
            << QList<int>{M::State} << QStringList({u"2B"_s, u"3A"_s, u"10A"_s, u"4C"_s});
}

void TestRecordsWindow::sortsAsATeacherCounts()
{
    QFETCH(QList<int>, columns);
    QFETCH(QStringList, shown);
    const auto window = openWindow([] { return fourClasses; });
    QVERIFY(window);
    for (int column : columns)
        window->sortBy(column);
    QCOMPARE(shownClasses(*window), shown);
}

// Saved as the table shows them, sorted as they are.
void TestRecordsWindow::savesTheRowsAsShown()
{
    QTemporaryDir base;
    QVERIFY(base.isValid());
    const auto window = openWindow([] { return fourClasses; });
    QVERIFY(window);
    // Chosen twice to get the highest record first: the file must then begin with 2B and its 57,
    // an order that differs from the opening one only by 4C and 10A trading places at the end.
    window->sortBy(records::ClassRecordsModel::Record);
    window->sortBy(records::ClassRecordsModel::Record);
    const QString path = base.filePath(u"record.csv"_s);
    QString suggested;
    window->askSavePath = [&](const QString &offered) {
        suggested = offered;
        return path;
    };
    // QFAIL returns from this lambda only: the test is marked as failed, but saveCsv() and the
    // lines after it still run.
    window->tellProblem = [](const QString &problem) { QFAIL(qPrintable(problem)); };
    window->saveCsv();
    QVERIFY2(suggested.endsWith(u".csv"), qPrintable(suggested));
    const QByteArray csv = bytesOf(path);
    // The byte order mark stands in a literal of its own because a hex escape takes every hex
    // digit that follows, and the C of "Classe" is one. The comparison ends after the second row's
    // holder, whose ò must be the two UTF-8 bytes c3 b2.
    QVERIFY2(csv.startsWith("\xef\xbb\xbf"
                            "Classe,Record,Campione,Data,Stato,Nota,Cartella\r\n"
                            "2B,57,Zeno,2027-01-05 10:31,registrato,,/scuola/2B/\r\n"
                            "3A,42,Anna Nicol\xc3\xb2,"),
             csv.constData());
    // One heading and four rows, the last one ended by a line break too.
    QCOMPARE(csv.count("\r\n"), 5);
}

void TestRecordsWindow::aSaveThatFailsSaysSo()
{
    QTemporaryDir base;
    QVERIFY(base.isValid());
    const auto window = openWindow([] { return fourClasses; });
    QVERIFY(window);
    // The parent folder does not exist, so the file cannot be created, whatever rights the user
    // running the test has.
    const QString path = base.filePath(u"no-such-folder/record.csv"_s);
    window->askSavePath = [&](const QString &) { return path; };
    QStringList told;
    window->tellProblem = [&](const QString &problem) { told << problem; };
    window->saveCsv();
    QCOMPARE(told.size(), 1);
    // Only the start is compared; the reason given after the colon is left open.
    QVERIFY2(told.first().startsWith(u"Non ho potuto salvare «"_s + path + u"»: "_s),
             qPrintable(told.first()));
    QVERIFY(!QFile::exists(path));
    // Not asked: nothing written, nothing said.
    window->askSavePath = [](const QString &) { return QString(); };
    window->saveCsv();
    // The one message is still that of the failed save, so a count of 1 means that this second
    // call added none.
    QCOMPARE(told.size(), 1);
}

// The rows chosen by keyboard, as text to paste, in the order shown.
void TestRecordsWindow::copiesTheSelectedRows()
{
    const auto window = openWindow([] { return fourClasses; });
    QVERIFY(window);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QTableView *view = table(*window);
    view->setFocus();
    // Ctrl+Home goes to the top row, 2B; Down moves to 3A, and Shift+Down stretches the selection
    // to 4C. Two rows are selected, and 2B is not among them.
    QTest::keyClick(view, Qt::Key_Home, Qt::ControlModifier);
    QTest::keyClick(view, Qt::Key_Down);
    QTest::keyClick(view, Qt::Key_Down, Qt::ShiftModifier);
    window->copySelected();
    // Unlike the CSV, the copied text has no folder column, separates fields with tabs and writes
    // the date day first. The empty fields of 4C keep their tabs, so its state still falls under
    // "Stato".
    QCOMPARE(QGuiApplication::clipboard()->text(),
             u"Classe\tRecord\tCampione\tData\tStato\tNota\n"
             "3A\t42\tAnna Nicolò\t05/01/2027 10:31\tregistrato\t\n"
             "4C\t\t\t\tvuoto\t\n"_s);
}

void TestRecordsWindow::printsEveryRow()
{
    QTemporaryDir base;
    QVERIFY(base.isValid());
    const auto window = openWindow([] { return fourClasses; });
    QVERIFY(window);
    const QString path = base.filePath(u"record.pdf"_s);
    // The printer is handed over by reference, so the output set here is what print() goes on
    // with; returning true lets it proceed.
    window->askPrinter = [&](QPrinter &printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        return true;
    };
    window->tellProblem = [](const QString &problem) { QFAIL(qPrintable(problem)); };
    window->print();
    QVERIFY(bytesOf(path).startsWith("%PDF"));
    // Not asked to print: no page.
    QFile::remove(path);
    window->askPrinter = [](QPrinter &) { return false; };
    window->print();
    // The first PDF was removed above, so a file found here could only come from the second call.
    QVERIFY(!QFile::exists(path));
}

void TestRecordsWindow::everyCommandHasAKey_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("done");
    QTest::newRow("Ctrl+S -> asked where to save")
            << int(Qt::Key_S) << int(Qt::ControlModifier) << u"save"_s;
    QTest::newRow("Ctrl+P -> asked for a printer")
            << int(Qt::Key_P) << int(Qt::ControlModifier) << u"print"_s;
    QTest::newRow("Ctrl+C -> the row copied")
            << int(Qt::Key_C) << int(Qt::ControlModifier) << u"copy"_s;
    QTest::newRow("F5 -> read again") << int(Qt::Key_F5) << int(Qt::NoModifier) << u"read"_s;
    QTest::newRow("Ctrl+W -> closed") << int(Qt::Key_W) << int(Qt::ControlModifier) << u"closed"_s;
}

// With the keyboard in the table, as a teacher who uses no mouse.
void TestRecordsWindow::everyCommandHasAKey()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, done);
    int lists = 0;
    // The list function counts its calls, which is how a new reading can be noticed later.
    auto window = std::make_unique<RecordsWindow>(watchOf([&] {
        ++lists;
        return fourClasses;
    }));
    window->watch().start(0, 0);
    QSignalSpy reset(&window->watch(), &RecordWatch::rowsReset);
    // This waits without first looking for rows already in, as openWindow does, so it relies on
    // rowsReset arriving only after start() has returned.
    QVERIFY(reset.wait(10000));
    QStringList happened;
    // An empty path ends the command right after it is noted, so no file is written.
    window->askSavePath = [&](const QString &) {
        happened << u"save"_s;
        return QString();
    };
    window->askPrinter = [&](QPrinter &) {
        happened << u"print"_s;
        return false;
    };
    // copiesTheSelectedRows leaves text with tabs on the clipboard; without this, every key would
    // seem to have copied.
    QGuiApplication::clipboard()->clear();
    window->show();
    // Keyboard shortcuts work only in the active window, so being exposed is not enough here.
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    table(*window)->setFocus();
    // Taken after the first reading, so that only a list asked for because of the key counts.
    const int listsBefore = lists;
    QTest::keyClick(table(*window), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    if (QGuiApplication::clipboard()->text().contains(u"\t"))
        happened << u"copy"_s;
    // Two signs of one thing: the new reading may still be going on, or may already have asked for
    // its list.
    if (window->watch().reading() || lists > listsBefore)
        happened << u"read"_s;
    if (!window->isVisible())
        happened << u"closed"_s;
    // The whole list is compared, so a key that also set off another command would fail.
    QCOMPARE(happened, QStringList{done});
}

// A class folder made while the window is open: the teacher stays on the
// class she was on.
void TestRecordsWindow::aNewListKeepsTheTeachersPlace()
{
    QStringList classes{u"2B"_s, u"4C"_s};
    const auto window = openWindow([&] { return classes; });
    QVERIFY(window);
    QTableView *view = table(*window);
    QCOMPARE(view->currentIndex().data().toString(), u"2B"_s);
    view->setCurrentIndex(view->model()->index(1, 0));
    // 3A goes in between, so row 1 is now 3A and 4C has moved to row 2. Keeping the row number
    // would put the teacher on the wrong class; the place has to be found again by class.
    classes = {u"2B"_s, u"3A"_s, u"4C"_s};
    QSignalSpy reset(&window->watch(), &RecordWatch::rowsReset);
    window->watch().refresh();
    QVERIFY(reset.wait(10000));
    QCOMPARE(shownClasses(*window), QStringList({u"2B"_s, u"3A"_s, u"4C"_s}));
    QCOMPARE(view->currentIndex().data().toString(), u"4C"_s);
}

void TestRecordsWindow::aProblemIsShownAboveTheTable()
{
    // Built directly, since watchOf takes only a list of names and cannot carry a problem.
    RecordsWindow window(std::make_unique<RecordWatch>(
            [] {
                ClassPlaces none;
                none.problem = u"Nessuna classe ha una cartella del record"_s;
                return none;
            },
            rowOf));
    window.watch().start(0, 0);
    window.show();
    const auto *problem = window.findChild<QLabel *>(u"lblProblem"_s);
    QTRY_VERIFY_WITH_TIMEOUT(problem->isVisible(), 10000);
    QCOMPARE(problem->text(), u"Nessuna classe ha una cartella del record"_s);
}

// On the screen it opens on, and as it grows for a longer list read while
// it shows: within its room, frame included, several rows in view, every
// column in view or reached by scrolling.
void TestRecordsWindow::fitsTheScreen()
{
    // Starts with one short name, so that the window opens for a small list and has to grow while
    // it shows.
    QStringList classes{u"2B"_s};
    const auto window = openWindow([&] { return classes; });
    QVERIFY(window);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    for (int i = 1; i <= 30; ++i)
        classes << u"classe-dal-nome-molto-lungo-%1"_s.arg(i);
    QSignalSpy reset(&window->watch(), &RecordWatch::rowsReset);
    window->watch().refresh();
    QVERIFY(reset.wait(10000));
    const QRect room = window->screen()->availableGeometry();
    // Measures the frame anew at each call, so a failure reports the size and place at that
    // moment.
    const auto where = [&] {
        const QRect frame = window->frameGeometry();
        return u"%1x%2+%3+%4 on %5x%6"_s.arg(frame.width())
                .arg(frame.height())
                .arg(frame.x())
                .arg(frame.y())
                .arg(room.width())
                .arg(room.height());
    };
    // Tried again for up to five seconds, as a change of window size may take effect only after
    // some events have been handled.
    QTRY_VERIFY2_WITH_TIMEOUT(room.contains(window->frameGeometry()), qPrintable(where()), 5000);
    QTableView *view = table(*window);
    QVERIFY(view->rowAt(0) == 0);
    // The row at the lowest visible pixel, counted from 0: at least 2 means that three rows are in
    // view, the third perhaps in part. rowAt gives -1 where there is no row, which fails too.
    QVERIFY(view->rowAt(view->viewport()->height() - 1) >= 2);
    // Every column in view, or the window as wide as its room lets it be
    // and the rest reached by scrolling.
    const QHeaderView *header = view->horizontalHeader();
    int wide = 0;
    // Adds up the width each heading asks for, not the width it has now, so squeezed columns do
    // not pass as fitting.
    for (int column = 0; column < records::ClassRecordsModel::ColumnCount; ++column)
        wide += header->sectionSizeHint(column);
    // On a room 1000 pixels wide, headings that do not fit are accepted only if the frame is at
    // least 850 wide and the scroll bar has somewhere to go.
    QVERIFY2(wide <= view->viewport()->width()
                     || (window->frameGeometry().width() >= room.width() * 85 / 100
                         && view->horizontalScrollBar()->maximum() > 0),
             qPrintable(where()));
}

QTEST_MAIN(TestRecordsWindow)
#include "tst_recordswindow.moc"
