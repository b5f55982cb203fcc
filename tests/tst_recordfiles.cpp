#include "gamefixture.h"
#include "records/recordfiles.h"
#include "ui/errors.h"
#include "ui/guard.h"

#include <QFile>

using namespace msgbox;

// Tests run as root, which writes through file modes: every fault here is
// one that root cannot write through either.
class TestRecordFiles : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void dataDirectoryEndsWithSeparator();
    void readWholeKeepsEveryByte();
    void storeReplacesBothFiles();
    void directoryThatCannotBeCreatedEndsTheStart();
    void recordFileThatCannotBeOpenedEndsTheStart();
    void failureAtSecondFileKeepsOldPair();
    void twoCopiesFinishing_data();
    void twoCopiesFinishing();

private:
    QString dir;
};

void TestRecordFiles::init()
{
    dir = freshDataDir();
}

void TestRecordFiles::dataDirectoryEndsWithSeparator()
{
    const QString found = records::dataDirectory();
    QCOMPARE(found, dir);
    QVERIFY(found.endsWith(u'/'));
    QVERIFY(QFileInfo(found).isDir());
}

void TestRecordFiles::readWholeKeepsEveryByte()
{
    QVERIFY(QDir().mkpath(dir));
    writeBytes(dir + u"a.txt"_qs, "12\r\n\r\nzz");
    const QString text = records::readWhole(dir + u"a.txt"_qs);
    QCOMPARE(text, u"12\r\n\r\nzz");
    QCOMPARE(text.size(), 8);
}

void TestRecordFiles::storeReplacesBothFiles()
{
    QVERIFY(QDir().mkpath(dir));
    writeBytes(dir + u"a.txt"_qs, "3\r\nold\r\n");
    writeBytes(dir + u"n.txt"_qs, "Vecchio\r\n");
    QCOMPARE(records::storeRecord(dir, u"4"_qs, u"Nuovo"_qs), records::StoreOutcome::Stored);
    QCOMPARE(bytesOf(dir + u"a.txt"_qs), QByteArray("4\r\n"));
    QCOMPARE(bytesOf(dir + u"n.txt"_qs), QByteArray("Nuovo\r\n"));
    // Nothing is left beside them but the lock's own file.
    const QStringList left = QDir(dir).entryList(QDir::Files | QDir::Hidden);
    QCOMPARE(left, QStringList({u"a.txt"_qs, u"n.txt"_qs}));
}

void TestRecordFiles::directoryThatCannotBeCreatedEndsTheStart()
{
    // A regular file stands where the data directory should be made.
    writeBytes(dir.chopped(1), "not a folder");

    Game game;
    game.tk.scriptStart(u"Ugo"_qs);
    QVERIFY(!runGuarded(game.tk, [&] { game.tavola.show(); }));
    QCOMPARE(game.tk.endStatuses, QList<int>{1});
    QCOMPARE(game.tk.boxes.last().kind, u"error");
    const QString report = game.tk.boxes.last().prompt;
    QVERIFY2(report.contains(dir.chopped(1)), qPrintable(report));
    QVERIFY2(report.endsWith(u"al suo posto c'è un file"), qPrintable(report));
    QVERIFY(!game.form()->isVisible());
}

void TestRecordFiles::recordFileThatCannotBeOpenedEndsTheStart()
{
    QVERIFY(QDir().mkpath(dir + u"a.txt"_qs));
    Game game;
    game.tk.scriptStart(u"Ugo"_qs);
    QVERIFY(!runGuarded(game.tk, [&] { game.tavola.show(); }));
    QCOMPARE(game.tk.endStatuses, QList<int>{1});
    const QString report = game.tk.boxes.last().prompt;
    QVERIFY2(report.contains(dir + u"a.txt"_qs), qPrintable(report));
    QVERIFY2(report.contains(u": "), qPrintable(report)); // the system's reason follows
}

// The score and its holder always stay a pair.
void TestRecordFiles::failureAtSecondFileKeepsOldPair()
{
    QVERIFY(QDir().mkpath(dir));
    writeBytes(dir + u"a.txt"_qs, "5\r\n");
    writeBytes(dir + u"n.txt"_qs, "Zeno\r\n");
    Game game;
    game.start(u"Ugo"_qs, 2, 3);
    game.scoreRight(6);
    // The holder file turns into something that cannot be replaced.
    QVERIFY(QFile::remove(dir + u"n.txt"_qs));
    QVERIFY(QDir().mkpath(dir + u"n.txt"_qs));

    game.tk.msgAnswers.enqueue(IDOK);
    QVERIFY(!runGuarded(game.tk, [&] { game.ticks(901); }));
    QCOMPARE(game.tk.endStatuses, QList<int>{1});
    QCOMPARE(game.tk.boxes.last().kind, u"error");
    QVERIFY2(game.tk.boxes.last().prompt.contains(u"n.txt"),
             qPrintable(game.tk.boxes.last().prompt));
    QCOMPARE(bytesOf(dir + u"a.txt"_qs), QByteArray("5\r\n"));
    QCOMPARE(QDir(dir).entryList(QDir::Files | QDir::Hidden), QStringList{u"a.txt"_qs});
}

void TestRecordFiles::twoCopiesFinishing_data()
{
    QTest::addColumn<int>("firstScore");
    QTest::addColumn<int>("secondScore");
    QTest::newRow("5 then 3 -> 5 stays, 3 not congratulated") << 5 << 3;
    QTest::newRow("3 then 5 -> 5 replaces 3") << 3 << 5;
}

void TestRecordFiles::twoCopiesFinishing()
{
    QFETCH(int, firstScore);
    QFETCH(int, secondScore);
    Game first, second;
    first.start(u"Primo"_qs, 2, 3);
    second.start(u"Secondo"_qs, 2, 3);
    first.scoreRight(firstScore);
    second.scoreRight(secondScore);

    first.tk.msgAnswers << IDOK << IDOK;
    first.ticks(901);
    second.tk.msgAnswers << IDOK << IDOK;
    second.ticks(901);

    const bool secondStored = secondScore > firstScore;
    QCOMPARE(first.tk.boxes.size(), 4);
    QCOMPARE(second.tk.boxes.size(), secondStored ? 4 : 3);
    QCOMPARE(bytesOf(dir + u"a.txt"_qs),
             QByteArray::number(qMax(firstScore, secondScore)) + "\r\n");
    QCOMPARE(bytesOf(dir + u"n.txt"_qs),
             secondStored ? QByteArray("Secondo\r\n") : QByteArray("Primo\r\n"));
    QCOMPARE(first.tk.endStatuses, QList<int>{0});
    QCOMPARE(second.tk.endStatuses, QList<int>{0});
}

QTEST_MAIN(TestRecordFiles)
#include "tst_recordfiles.moc"
