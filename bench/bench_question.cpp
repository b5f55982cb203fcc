// SPDX-FileCopyrightText: 2026 The Quizzolo authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "gamefixture.h"

#include <QTimer>

using namespace Qt::StringLiterals;

// The game's two steady costs on the real widgets.
class BenchQuestion : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { freshOwnRecordFolder(); }
    void questionCycle();
    void clockTick();
    void startWithRecordFile_data();
    void startWithRecordFile();
};

// One whole question cycle: pose, two digits, Enter.
void BenchQuestion::questionCycle()
{
    Game game;
    game.start(u"Ugo"_s, 3, 4);
    TavolaForm *form = game.form();
    game.answer(u"12"_s);

    QBENCHMARK {
        game.tk.scriptQuestion(3, 4);
        QTest::keyClick(cmdNext(form), Qt::Key_Return);
        game.answer(u"12"_s);
    }
    QVERIFY(cmdNext(form)->isEnabled());
    QCOMPARE(lblMessage(form)->text(), u"Esatto, è incredibile!!!");
}

// One tick of the countdown and the events it posts: what a second of a game
// in which nobody types costs the game itself (bench/compare.sh measures the
// whole process on a real display).
void BenchQuestion::clockTick()
{
    Game game;
    game.start(u"Ugo"_s, 3, 4);
    QVERIFY(QTest::qWaitForWindowExposed(game.form()));

    QBENCHMARK {
        game.tavola.Timer1_Timer();
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
    QVERIFY(game.tavola.round().secondsLeft() < 900);
}

void BenchQuestion::startWithRecordFile_data()
{
    QTest::addColumn<qint64>("size");
    QTest::newRow("empty a.txt") << qint64(0);
    QTest::newRow("50 MB a.txt") << qint64(50) * 1024 * 1024;
}

// From the name box to the first question on screen: a huge record file
// must cost no more than an empty one.
void BenchQuestion::startWithRecordFile()
{
    QFETCH(qint64, size);
    const QString dir = freshOwnRecordFolder();
    QVERIFY(QDir().mkpath(dir));
    {
        QFile record(dir + u"a.txt"_s);
        QVERIFY(record.open(QIODevice::WriteOnly));
        QCOMPARE(record.write("7\r\n"), 3);
        QVERIFY(record.resize(qMax<qint64>(size, 3)));
    }
    qsizetype shown = 0;
    QBENCHMARK {
        Game game;
        game.start(u"Ugo"_s, 3, 4);
        shown = lblpunti(game.form())->text().size();
    }
    QCOMPARE(shown, qMin<qint64>(qMax<qint64>(size, 3), 4096));
}

QTEST_MAIN(BenchQuestion)
#include "bench_question.moc"
