#include "faketoolkit.h"
#include "game/tavola.h"
#include "ui/tavolaform.h"

#include <QTest>

// One whole question cycle on the real widgets: pose, two digits, Enter.
class BenchQuestion : public QObject
{
    Q_OBJECT

private slots:
    void questionCycle();
};

void BenchQuestion::questionCycle()
{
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

QTEST_MAIN(BenchQuestion)
#include "bench_question.moc"
