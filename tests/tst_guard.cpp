// SPDX-FileCopyrightText: 2026 The Quizzolo authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "faketoolkit.h"
#include "ui/errors.h"
#include "ui/guard.h"

#include <QTest>
#include <QTimer>

// Checks that an exception from a guarded step or from an event handler turns into an error box
// and end status 1, and that a step without one leaves neither. The single fake toolkit is handed
// both to the application object in main and to runGuarded, so both routes record into the same
// lists. Those lists outlive a test, so init has to clear them before the next.
static FakeToolkit fake;

class TestGuard : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        fake.boxes.clear();
        fake.endStatuses.clear();
    }

    void errorInHandlerIsReportedAndEndsWithStatus1()
    {
        // A tick whose handler fails, as an overflow would.
        QTimer timer;
        timer.setSingleShot(true);
        connect(&timer, &QTimer::timeout, this,
                [] { throw QuizError(u"Overflow: il numero 40000 non sta in un intero"_qs); });
        timer.start(0);
        // Runs the event loop while it waits, which is what lets the timer fire.
        QTRY_COMPARE(fake.endStatuses, QList<int>{1});
        QCOMPARE(fake.boxes.size(), 1);
        QCOMPARE(fake.boxes[0].kind, u"error");
        QCOMPARE(fake.boxes[0].prompt, u"Overflow: il numero 40000 non sta in un intero");
    }

    void stepWithoutErrorRunsToTheEnd()
    {
        bool ran = false;
        QVERIFY(runGuarded(fake, [&] { ran = true; }));
        QVERIFY(ran);
        QVERIFY(fake.endStatuses.isEmpty());
        QVERIFY(fake.boxes.isEmpty());
    }

    void foreignExceptionStillReported()
    {
        QVERIFY(!runGuarded(fake, [] { throw std::runtime_error("disco pieno"); }));
        QCOMPARE(fake.boxes.at(0).prompt, u"disco pieno");
        QCOMPARE(fake.endStatuses, QList<int>{1});
    }
};

int main(int argc, char **argv)
{
    GuardedApplication app(argc, argv, fake);
    TestGuard test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_guard.moc"
