#include "gamefixture.h"

#include <QTimer>

// The game's two steady costs on the real widgets.
class BenchQuestion : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { freshDataDir(); }
    void questionCycle();
    void clockTick();
};

// One whole question cycle: pose, two digits, Enter.
void BenchQuestion::questionCycle()
{
    Game game;
    game.start(u"Ugo"_qs, 3, 4);
    TavolaForm *form = game.form();
    game.answer(u"12"_qs);

    QBENCHMARK {
        game.tk.scriptQuestion(3, 4);
        QTest::keyClick(form->cmdNext, Qt::Key_Return);
        game.answer(u"12"_qs);
    }
    QVERIFY(form->cmdNext->isEnabled());
    QCOMPARE(form->lblMessage->text(), u"Esatto, è incredibile!!!");
}

// One tick of the countdown and the events it posts: what a second of a game
// in which nobody types costs the game itself (bench/compare.sh measures the
// whole process on a real display).
void BenchQuestion::clockTick()
{
    Game game;
    game.start(u"Ugo"_qs, 3, 4);
    QVERIFY(QTest::qWaitForWindowExposed(game.form()));
    game.form()->Timer1->stop(); // the benchmark delivers the ticks

    QBENCHMARK {
        game.tavola.Timer1_Timer();
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
    QVERIFY(game.tavola.secondsLeft < 900);
}

QTEST_MAIN(BenchQuestion)
#include "bench_question.moc"
