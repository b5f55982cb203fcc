// SPDX-FileCopyrightText: 2026 The Quizzolo authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "gamefixture.h"

#include <QFile>

using namespace Qt::StringLiterals;

// Plays whole games against a scripted toolkit and checks what the end of a game does to the
// record pair, a.txt for the score and n.txt for its holder. Each test gets a fresh folder,
// usually puts bytes in it, drives a game to its end or its exit, then compares the files byte for
// byte with what must be there. Files are seeded before the game starts, because the start is when
// the window reads the record it shows. Answers to message boxes are queued before the action that
// opens them.
static const QString congratulation = u"Ok ho registrato il tuo record, C A M P I O N E\""_s;

class TestEndGame : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void recordCheck_data();
    void recordCheck();
    void storedBytesReadBackWhole_data();
    void storedBytesReadBackWhole();
    void firstStartCreatesEmptyFiles();
    void existingFilesLeftByteForByte();
    void nameOfTheNewGameIsStored();
    void exitWritesNothing();

private:
    // Plays a game to its end: `right` right answers, then 901 ticks.
    void playToEnd(Game &game, const QString &name, int right, bool congratulated);

    // Ends with a slash, so file names are appended to it directly.
    QString dir;
};

// Set before a game exists, since the default locale applies to the whole process; recordCheck
// expects an Italian date, "13 dicembre 2026".
void TestEndGame::initTestCase()
{
    QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
}

// The folder is made here because tests write their files into it before a game has started.
void TestEndGame::init()
{
    dir = freshOwnRecordFolder();
    QVERIFY(QDir().mkpath(dir));
}

// `congratulated` must match the outcome the caller expects: a stored record opens a second box
// after the farewell, which needs its own answer. 900 ticks bring the fifteen minutes to zero and
// tick 901 starts the end, so both answers are queued before the ticks.
void TestEndGame::playToEnd(Game &game, const QString &name, int right, bool congratulated)
{
    game.start(name, 2, 3);
    game.scoreRight(right);
    game.tk.msgAnswers.enqueue(QMessageBox::Ok);
    if (congratulated)
        game.tk.msgAnswers.enqueue(QMessageBox::Ok);
    game.ticks(901);
}

// The record counts as its leading number, and text without one counts as 0. Only a strictly
// higher score is stored: "12abc" reads as 12, so 12 leaves the file alone and 13 replaces it,
// while 0 beats -3.
void TestEndGame::recordCheck_data()
{
    QTest::addColumn<QByteArray>("recordFile");
    QTest::addColumn<int>("score");
    QTest::addColumn<bool>("stored");
    QTest::newRow("'' vs 0 -> not stored") << QByteArray("") << 0 << false;
    QTest::newRow("'' vs 1 -> stored") << QByteArray("") << 1 << true;
    QTest::newRow("'12\\r\\n' vs 12 -> equal, not stored") << QByteArray("12\r\n") << 12 << false;
    QTest::newRow("'12\\r\\n' vs 13 -> stored") << QByteArray("12\r\n") << 13 << true;
    QTest::newRow("'12abc' vs 12 -> not stored") << QByteArray("12abc") << 12 << false;
    QTest::newRow("'12abc' vs 13 -> stored") << QByteArray("12abc") << 13 << true;
    QTest::newRow("'abc' vs 0 -> not stored") << QByteArray("abc") << 0 << false;
    QTest::newRow("'abc' vs 1 -> stored") << QByteArray("abc") << 1 << true;
    QTest::newRow("'-3\\r\\n' vs 0 -> stored as 0") << QByteArray("-3\r\n") << 0 << true;
    QTest::newRow("'  7' vs 7 -> not stored") << QByteArray("  7") << 7 << false;
    QTest::newRow("'  7' vs 8 -> stored") << QByteArray("  7") << 8 << true;
}

void TestEndGame::recordCheck()
{
    QFETCH(QByteArray, recordFile);
    QFETCH(int, score);
    QFETCH(bool, stored);
    WRITE_BYTES(dir + u"a.txt"_s, recordFile);
    WRITE_BYTES(dir + u"n.txt"_s, "Zeno\r\n");

    Game game;
    playToEnd(game, u"Lia"_s, score, stored);

    QVERIFY2(game.tk.unexpected.isEmpty(), qPrintable(game.tk.unexpected.join(u" | ")));
    const auto &boxes = game.tk.boxes;
    // Boxes 0 and 1 are the name and the greeting, box 2 is the farewell, and box 3 exists only
    // when the record was stored.
    QCOMPARE(boxes.size(), stored ? 4 : 3);
    QCOMPARE(boxes[2].prompt, u"Ciao a presto. Ore 0");
    QCOMPARE(boxes[2].buttons, QMessageBox::Ok);
    QCOMPARE(boxes[2].title, u"Data 13/12/26");
    QCOMPARE(boxes[2].spokenTitle, u"Data 13 dicembre 2026");
    if (stored) {
        QCOMPARE(boxes[3].prompt, congratulation);
        // The 48 characters include the quotation mark that closes the text.
        QCOMPARE(boxes[3].prompt.size(), 48);
        QCOMPARE(boxes[3].buttons, QMessageBox::Ok);
        QVERIFY(boxes[3].title.isEmpty());
    }
    QCOMPARE(game.tk.endStatuses, QList<int>{0});
    // Without a store the seeded bytes must survive untouched, even those with no line ending.
    QCOMPARE(bytesOf(dir + u"a.txt"_s), stored ? QByteArray::number(score) + "\r\n" : recordFile);
    QCOMPARE(bytesOf(dir + u"n.txt"_s), stored ? QByteArray("Lia\r\n") : QByteArray("Zeno\r\n"));
    // The window keeps showing the record it read at the start.
    QCOMPARE(lblpunti(game.form())->text().toLatin1(), recordFile);
}

void TestEndGame::storedBytesReadBackWhole_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("holderBytes");
    QTest::newRow("'Luca' -> 6 bytes") << "Luca" << QByteArray("Luca\r\n");
    QTest::newRow("'' -> CR LF alone") << "" << QByteArray("\r\n");
    QTest::newRow("'  Ada ' -> blanks kept") << "  Ada " << QByteArray("  Ada \r\n");
    // The accented letter takes two bytes, so seven characters become eight bytes, ten with CR LF.
    QTest::newRow("'Niccolò' -> UTF-8") << u"Niccolò"_s << QByteArray("Niccol\xc3\xb2\r\n");
}

void TestEndGame::storedBytesReadBackWhole()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, holderBytes);
    {
        // This scope ends the first game before the next one starts, so the second can know the
        // record only from the files. The folder holds no record yet, so 12 wins.
        Game game;
        playToEnd(game, name, 12, true);
    }
    QCOMPARE(bytesOf(dir + u"a.txt"_s), QByteArray("12\r\n"));
    QCOMPARE(bytesOf(dir + u"n.txt"_s), holderBytes);

    Game next;
    next.start(u"Bea"_s);
    QCOMPARE(lblpunti(next.form())->text(), u"12\r\n");
    // The labels show the file text with its CR LF, not a trimmed name.
    QCOMPARE(lblnome(next.form())->text(), name + u"\r\n"_s);
}

void TestEndGame::firstStartCreatesEmptyFiles()
{
    // Undoes the folder made by init, so the start has to create the folder as well as both files.
    QDir(dir).removeRecursively();
    Game game;
    game.start(u"Ugo"_s);
    QCOMPARE(bytesOf(dir + u"a.txt"_s), QByteArray());
    QCOMPARE(bytesOf(dir + u"n.txt"_s), QByteArray());
    QCOMPARE(lblpunti(game.form())->text(), QString());
    QCOMPARE(lblnome(game.form())->text(), QString());
}

void TestEndGame::existingFilesLeftByteForByte()
{
    // Several lines and no final line ending: a start that normalised the text or kept just its
    // first line would fail here.
    const QByteArray record("7\r\nseconda riga\r\nsenza fine riga");
    const QByteArray holder("Zeno");
    WRITE_BYTES(dir + u"a.txt"_s, record);
    WRITE_BYTES(dir + u"n.txt"_s, holder);
    Game game;
    game.start(u"Ugo"_s);
    QCOMPARE(bytesOf(dir + u"a.txt"_s), record);
    QCOMPARE(bytesOf(dir + u"n.txt"_s), holder);
    QCOMPARE(lblpunti(game.form())->text(), QString::fromLatin1(record));
    QCOMPARE(lblnome(game.form())->text(), u"Zeno");
}

// A second game in the same window must replace both name and score: Ugo's one right answer is not
// added to Bea's two, so the file holds 2, not 3.
void TestEndGame::nameOfTheNewGameIsStored()
{
    Game game;
    game.start(u"Ugo"_s, 2, 3);
    game.scoreRight(1);
    // Yes answers the box that Next opens; the new name and question are scripted before the
    // trigger too.
    game.tk.msgAnswers.enqueue(QMessageBox::Yes);
    game.tk.scriptStart(u"Bea"_s);
    game.tk.scriptQuestion(2, 3);
    Next(game.form())->trigger();
    game.scoreRight(2);
    game.tk.msgAnswers.enqueue(QMessageBox::Ok);
    game.tk.msgAnswers.enqueue(QMessageBox::Ok);
    game.ticks(901);
    QCOMPARE(bytesOf(dir + u"a.txt"_s), QByteArray("2\r\n"));
    QCOMPARE(bytesOf(dir + u"n.txt"_s), QByteArray("Bea\r\n"));
}

// The score of 5 would beat the stored 1, so unchanged files show that leaving by the button skips
// the store, although it ends with status 0 as a finished game does.
void TestEndGame::exitWritesNothing()
{
    WRITE_BYTES(dir + u"a.txt"_s, "1\r\n");
    WRITE_BYTES(dir + u"n.txt"_s, "Zeno\r\n");
    Game game;
    game.start(u"Ugo"_s, 2, 3);
    game.scoreRight(5);
    cmdExit(game.form())->click();
    QCOMPARE(game.tk.endStatuses, QList<int>{0});
    QCOMPARE(bytesOf(dir + u"a.txt"_s), QByteArray("1\r\n"));
    QCOMPARE(bytesOf(dir + u"n.txt"_s), QByteArray("Zeno\r\n"));
}

QTEST_MAIN(TestEndGame)
#include "tst_endgame.moc"
