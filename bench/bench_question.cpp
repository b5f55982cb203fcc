#include "faketoolkit.h"
#include "game/tavola.h"
#include "ui/tavolaform.h"

#include <QStandardPaths>
#include <QTimer>
#include <QTest>

// One whole question cycle on the real widgets: pose, two digits, Enter.
class BenchQuestion : public QObject
{
    Q_OBJECT

private slots:
    void questionCycle();
    void clockTick();
};

void BenchQuestion::questionCycle()
{
    QStandardPaths::setTestModeEnabled(true);
    FakeToolkit tk;
    tk.scriptStart(u"Ugo"_qs);
    tk.scriptQuestion(3, 4);
    Tavola tavola(tk);
    tavola.show();
    TavolaForm *form = tavola.form();
    QTest::keyClicks(form->txtAnswer, u"12"_qs);
    QTest::keyClick(form->txtAnswer, Qt::Key_Return);

    QBENCHMARK {
        tk.scriptQuestion(3, 4);
        QTest::keyClick(form->cmdNext, Qt::Key_Return);
        QTest::keyClicks(form->txtAnswer, u"12"_qs);
        QTest::keyClick(form->txtAnswer, Qt::Key_Return);
    }
    QVERIFY(form->cmdNext->isEnabled());
    QCOMPARE(form->lblMessage->text(), u"Esatto, è incredibile!!!");
}

// One tick of the countdown with the repaint it causes: the whole cost of
// a second of a game in which nobody types.
void BenchQuestion::clockTick()
{
    QStandardPaths::setTestModeEnabled(true);
    FakeToolkit tk;
    tk.scriptStart(u"Ugo"_qs);
    tk.scriptQuestion(3, 4);
    Tavola tavola(tk);
    tavola.show();
    TavolaForm *form = tavola.form();
    QVERIFY(QTest::qWaitForWindowExposed(form));
    form->Timer1->stop(); // the benchmark delivers the ticks

    QBENCHMARK {
        tavola.Timer1_Timer();
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
    QVERIFY(tavola.secondsLeft < 900);
}

QTEST_MAIN(BenchQuestion)
#include "bench_question.moc"
