// SPDX-FileCopyrightText: 2026 The Quizzolo authors
// SPDX-License-Identifier: GPL-3.0-or-later

// The teacher's rows while her window stays open: read again from the disk,
// each on a thread of its own, so that a share that hangs holds back only
// its own row; and those rows as a table, a CSV file and text to paste.

#include "bytes.h"
#include "recordhelpers.h"
#include "records/classrecordsmodel.h"
#include "records/recordwatch.h"

#include <QDir>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>

using namespace Qt::StringLiterals;
using records::ClassPlace;
using records::ClassPlaces;
using records::ClassRecord;
using records::RecordWatch;
using State = ClassRecord::State;

namespace {

// A read that the test lets go of: every read that passes it waits until
// open() (a share whose server went away, then came back). Shared with the
// reads' threads, which may outlive a failed test; opened when the test
// ends, however it ends.
class Gate
{
public:
    std::atomic<int> passes{0};
    std::atomic<bool> returned{false};

    void open()
    {
        const std::lock_guard lock(m_mutex);
        m_open = true;
        m_changed.notify_all();
    }
    void pass()
    {
        ++passes;
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [this] { return m_open; });
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_open = false;
};

ClassRecord stored(const ClassPlace &place, const QString &record, const QString &holder)
{
    return ClassRecord{place.className, record, holder, {}, State::Stored, place.path, {}};
}

QStringList classesOf(const QList<ClassRecord> &rows)
{
    QStringList names;
    for (const ClassRecord &row : rows)
        names << row.className + u'=' + records::stateWord(row.state) + u'=' + row.record;
    return names;
}

// Waits (events delivered, bounded) until the watch has every row back.
bool roundBack(RecordWatch &watch)
{
    QSignalSpy done(&watch, &RecordWatch::roundDone);
    return !watch.reading() || done.wait(10000);
}

} // namespace

class TestRecordWatch : public QObject
{
    Q_OBJECT

private slots:
    void rowsFollowTheDisk();
    void hungReadHoldsOnlyItsRow();
    void hungListKeepsTheRows();
    void watchGoneBeforeItsReadsComeBack();
    void recordValue_data();
    void recordValue();
    void bestRecordStandsOut();
    void cellsSayTheirHeader();
    void csvIsWhatASpreadsheetOpens_data();
    void csvIsWhatASpreadsheetOpens();
    void pastedTextIsGuardedToo();
    void printedTableIsEscaped();
};

// The real folders: a record stored on disk appears at the next read, in
// its own row only; a read that finds nothing new says nothing; a class
// folder made meanwhile is a new row.
void TestRecordWatch::rowsFollowTheDisk()
{
    QTemporaryDir base;
    QVERIFY(base.isValid());
    for (const char *name : {"3A", "4B"}) {
        QVERIFY(QDir().mkpath(base.filePath(u"classi/"_s + QLatin1String(name))));
        WRITE_BYTES(base.filePath(u"classi/%1/a.txt"_s.arg(QLatin1String(name))), "");
        WRITE_BYTES(base.filePath(u"classi/%1/n.txt"_s.arg(QLatin1String(name))), "");
    }
    WRITE_BYTES(base.filePath(u"classi/3A/a.txt"_s), "42\r\n");
    WRITE_BYTES(base.filePath(u"classi/3A/n.txt"_s), "Anna\r\n");
    const QString conf = base.filePath(u"Quizzolo.conf"_s);
    WRITE_BYTES(conf, "RecordFolder=" + QFile::encodeName(base.filePath(u"classi/%g"_s)) + '\n');

    RecordWatch watch(records::LocateInputs{{conf}, {}}, {});
    QSignalSpy reset(&watch, &RecordWatch::rowsReset);
    QSignalSpy changed(&watch, &RecordWatch::rowChanged);
    watch.start(0, 0);
    QVERIFY(reset.wait(10000));
    QVERIFY(roundBack(watch));
    QCOMPARE(classesOf(watch.rows()), QStringList({u"3A=registrato=42"_s, u"4B=vuoto="_s}));
    QCOMPARE(watch.problem(), QString());

    // Nothing new: nothing said.
    changed.clear();
    watch.refresh();
    QVERIFY(roundBack(watch));
    QCOMPARE(changed.size(), 0);

    // A pupil's store in 4B.
    WRITE_BYTES(base.filePath(u"classi/4B/a.txt"_s), "57\r\n");
    WRITE_BYTES(base.filePath(u"classi/4B/n.txt"_s), "Zeno\r\n");
    watch.refresh();
    QVERIFY(roundBack(watch));
    QCOMPARE(changed.size(), 1);
    QCOMPARE(changed.first().first().toInt(), 1);
    QCOMPARE(watch.rows().at(1).holder, u"Zeno"_s);

    // A class folder made meanwhile.
    reset.clear();
    QVERIFY(QDir().mkpath(base.filePath(u"classi/5C"_s)));
    watch.refresh();
    QVERIFY(reset.wait(10000));
    QCOMPARE(classesOf(watch.rows()),
             QStringList({u"3A=registrato=42"_s, u"4B=registrato=57"_s, u"5C=non pronta="_s}));
}

// One class's share hangs: the other rows come, that row says what it
// waits for and since when, no second read piles up on it, and it shows
// its record once the share answers.
void TestRecordWatch::hungReadHoldsOnlyItsRow()
{
    const auto gate = std::make_shared<Gate>();
    const auto opened = qScopeGuard([gate] { gate->open(); });
    RecordWatch watch(
            [] {
                return placesOf({u"A"_s, u"B"_s, u"C"_s});
            },
            [gate](const ClassPlace &place) {
                if (place.className == u"B"_s)
                    gate->pass();
                return stored(place, u"7"_s, place.className + u"-holder"_s);
            });
    QSignalSpy reset(&watch, &RecordWatch::rowsReset);
    QSignalSpy changed(&watch, &RecordWatch::rowChanged);
    watch.start(0, 0);
    // A and C are back; the rows wait for B, until B is slow.
    QTRY_COMPARE_WITH_TIMEOUT(watch.readsOut(), 1, 10000);
    QCOMPARE(gate->passes.load(), 1);
    QCOMPARE(reset.size(), 0);
    watch.markSlowReads();
    QCOMPARE(reset.size(), 1);
    QCOMPARE(classesOf(watch.rows()),
             QStringList({u"A=registrato=7"_s, u"B=in attesa="_s, u"C=registrato=7"_s}));
    QVERIFY2(watch.rows().at(1).note.startsWith(u"aspetto che il disco risponda, dalle "),
             qPrintable(watch.rows().at(1).note));
    QCOMPARE(watch.rows().at(1).path, u"/scuola/B/"_s);

    // Read again while B still hangs: A and C are read, B is not.
    watch.refresh();
    QVERIFY(roundBack(watch));
    QCOMPARE(gate->passes.load(), 1);
    QCOMPARE(watch.rows().at(1).state, State::Waiting);

    changed.clear();
    gate->open();
    QVERIFY(changed.wait(10000));
    QCOMPARE(changed.first().first().toInt(), 1);
    QCOMPARE(classesOf(watch.rows()),
             QStringList({u"A=registrato=7"_s, u"B=registrato=7"_s, u"C=registrato=7"_s}));
    QVERIFY(!watch.reading());
}

// The list of classes itself hangs (the share that holds every class):
// the rows read before stay, and the watch says what it waits for.
void TestRecordWatch::hungListKeepsTheRows()
{
    const auto gate = std::make_shared<Gate>();
    const auto opened = qScopeGuard([gate] { gate->open(); });
    auto lists = std::make_shared<std::atomic<int>>(0);
    RecordWatch watch(
            [gate, lists] {
                if (++*lists > 1)
                    gate->pass();
                return placesOf({u"A"_s});
            },
            [](const ClassPlace &place) { return stored(place, u"3"_s, u"Ugo"_s); });
    QSignalSpy problem(&watch, &RecordWatch::problemChanged);
    watch.start(0, 0);
    QVERIFY(roundBack(watch));
    QCOMPARE(classesOf(watch.rows()), QStringList({u"A=registrato=3"_s}));

    watch.refresh();
    QTRY_COMPARE_WITH_TIMEOUT(lists->load(), 2, 10000);
    QTRY_COMPARE_WITH_TIMEOUT(watch.readsOut(), 0, 10000);
    watch.markSlowReads();
    QCOMPARE(problem.size(), 1);
    QVERIFY2(watch.listWaiting().startsWith(u"Aspetto l'elenco delle classi dalle "),
             qPrintable(watch.listWaiting()));
    QCOMPARE(classesOf(watch.rows()), QStringList({u"A=registrato=3"_s}));
    // No second list while the first is out.
    watch.refresh();
    QCOMPARE(lists->load(), 2);

    gate->open();
    QVERIFY(problem.wait(10000));
    QCOMPARE(watch.listWaiting(), QString());
}

// A window closed while a share hangs: the read that comes back later
// finds no watch and does nothing (the sanitizers' run sees any use of it).
void TestRecordWatch::watchGoneBeforeItsReadsComeBack()
{
    const auto gate = std::make_shared<Gate>();
    const auto opened = qScopeGuard([gate] { gate->open(); });
    {
        RecordWatch watch([] { return placesOf({u"A"_s}); },
                          [gate](const ClassPlace &place) {
                              gate->pass();
                              gate->returned = true;
                              return stored(place, u"1"_s, u"Ugo"_s);
                          });
        watch.start(0, 0);
        QTRY_COMPARE_WITH_TIMEOUT(gate->passes.load(), 1, 10000);
    }
    gate->open();
    QTRY_VERIFY_WITH_TIMEOUT(gate->returned.load(), 10000);
    QCoreApplication::processEvents();
}

void TestRecordWatch::recordValue_data()
{
    QTest::addColumn<QString>("record");
    QTest::addColumn<qint64>("value");
    QTest::newRow("42 -> 42") << u"42"_s << qint64(42);
    QTest::newRow("007 -> 7") << u"007"_s << qint64(7);
    QTest::newRow("empty -> none") << QString() << qint64(-1);
    QTest::newRow("a word -> none") << u"tanti"_s << qint64(-1);
    QTest::newRow("4 2 -> none") << u"4 2"_s << qint64(-1);
    QTest::newRow("-5 -> none") << u"-5"_s << qint64(-1);
    QTest::newRow("twenty digits -> none") << u"99999999999999999999"_s << qint64(-1);
}

void TestRecordWatch::recordValue()
{
    QFETCH(QString, record);
    QFETCH(qint64, value);
    QCOMPARE(records::recordValue(record), value);
}

// The highest stored record stands out, in every row that holds it; a
// number under way or in a broken folder does not count.
void TestRecordWatch::bestRecordStandsOut()
{
    const ClassPlaces places = placesOf({u"A"_s, u"B"_s, u"C"_s, u"D"_s, u"E"_s});
    ClassRecord underWay = stored(places.places[3], u"99"_s, u"Ugo"_s);
    underWay.state = State::UnderWay;
    const records::ClassRecordsModel model({stored(places.places[0], u"42"_s, u"Anna"_s),
                                            stored(places.places[1], u"57"_s, u"Zeno"_s),
                                            stored(places.places[2], u"57"_s, u"Bea"_s), underWay,
                                            stored(places.places[4], u"tanti"_s, u"Lia"_s)});
    QList<bool> best;
    for (int row = 0; row < model.rowCount(); ++row)
        best << model.index(row, records::ClassRecordsModel::Holder)
                        .data(records::ClassRecordsModel::bestRole)
                        .toBool();
    QCOMPARE(best, QList<bool>({false, true, true, false, false}));
}

// A screen reader reads a row as a line: each cell names its column, and
// the best record says so (an empty note says nothing); what a pupil wrote
// is shown safely there too.
void TestRecordWatch::cellsSayTheirHeader()
{
    const ClassPlaces places = placesOf({u"3A"_s, u"4B"_s});
    const records::ClassRecordsModel model(
            {stored(places.places[0], u"42"_s, u"Bea\u202e\x1b[31m"_s),
             ClassRecord{u"4B"_s, {}, {}, {}, State::Empty, places.places[1].path, {}}});
    QStringList said;
    for (int row = 0; row < 2; ++row)
        for (int column = 0; column < records::ClassRecordsModel::ColumnCount; ++column)
            said << model.index(row, column).data(Qt::AccessibleTextRole).toString();
    QCOMPARE(said,
             QStringList({u"Classe: 3A"_s, u"Record: 42, il più alto"_s,
                          u"Campione: Bea\uFFFD\uFFFD[31m"_s, u"Data: nessuna"_s,
                          u"Stato: registrato"_s, QString(), u"Classe: 4B"_s, u"Record: nessuno"_s,
                          u"Campione: nessuno"_s, u"Data: nessuna"_s, u"Stato: vuoto"_s,
                          QString()}));
}

void TestRecordWatch::csvIsWhatASpreadsheetOpens_data()
{
    QTest::addColumn<QString>("holder");
    QTest::addColumn<QByteArray>("field"); // the holder's field in the file
    QTest::newRow("Nicolò -> its UTF-8 bytes") << u"Nicolò"_s << QByteArray("Nicol\xc3\xb2");
    QTest::newRow("a comma -> quoted") << u"Rossi, Anna"_s << QByteArray("\"Rossi, Anna\"");
    QTest::newRow("a quote -> doubled")
            << u"Anna \"la Tigre\""_s << QByteArray("\"Anna \"\"la Tigre\"\"\"");
    QTest::newRow("=HYPERLINK(...) -> text, not a formula")
            << u"=HYPERLINK(\"http://x\")"_s << QByteArray("\"'=HYPERLINK(\"\"http://x\"\")\"");
    QTest::newRow("+1 -> text") << u"+1"_s << QByteArray("'+1");
    QTest::newRow("@SUM -> text") << u"@SUM(A1)"_s << QByteArray("'@SUM(A1)");
    QTest::newRow("a line end -> gone, as shown") << u"Ugo\nBea"_s
                                                  << QByteArray("Ugo\xef\xbf\xbd"
                                                                "Bea");
}

// UTF-8 with its mark (a spreadsheet then keeps the accents), the header
// row, CR LF; each field quoted where it must be, and what a spreadsheet
// would run as a formula kept as text.
void TestRecordWatch::csvIsWhatASpreadsheetOpens()
{
    QFETCH(QString, holder);
    QFETCH(QByteArray, field);
    const ClassPlaces places = placesOf({u"3A"_s});
    ClassRecord row = stored(places.places[0], u"42"_s, holder);
    row.storedAt = QDateTime(QDate(2027, 1, 5), QTime(10, 31), Qt::LocalTime);
    const records::ClassRecordsModel model({row});
    QCOMPARE(records::csvOf(model, {0}),
             "\xef\xbb\xbf"
             "Classe,Record,Campione,Data,Stato,Nota,Cartella\r\n"
             "3A,42," + field
                     + ",2027-01-05 10:31,registrato,,/scuola/3A/\r\n");
}

void TestRecordWatch::pastedTextIsGuardedToo()
{
    const ClassPlaces places = placesOf({u"3A"_s, u"4B"_s});
    const records::ClassRecordsModel model({stored(places.places[0], u"42"_s, u"=1+1"_s),
                                            stored(places.places[1], u"7"_s, u"Lia"_s)});
    QCOMPARE(records::tabbedOf(model, {1, 0}),
             u"Classe\tRecord\tCampione\tData\tStato\tNota\n"
             "4B\t7\tLia\t\tregistrato\t\n"
             "3A\t42\t'=1+1\t\tregistrato\t\n"_s);
}

void TestRecordWatch::printedTableIsEscaped()
{
    const ClassPlaces places = placesOf({u"3A"_s});
    const records::ClassRecordsModel model(
            {stored(places.places[0], u"42"_s, u"<b>Ugo</b> & Bea"_s)});
    const QString html = records::htmlOf(model, {0}, u"Record <delle> classi"_s);
    QVERIFY2(html.contains(u"&lt;b&gt;Ugo&lt;/b&gt; &amp; Bea"), qPrintable(html));
    QVERIFY2(html.contains(u"Record &lt;delle&gt; classi"), qPrintable(html));
    QVERIFY2(!html.contains(u"<b>Ugo"), qPrintable(html));
}

QTEST_GUILESS_MAIN(TestRecordWatch)
#include "tst_recordwatch.moc"
