// SPDX-FileCopyrightText: 2026 The Quizzolo authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/errors.h"
#include "faketoolkit.h"
#include "ui/guard.h"

#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;

static FakeToolkit fake;

class Emitter : public QObject
{
    Q_OBJECT
signals:
    void fired();
};

class TestGuard : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        fake.boxes.clear();
        fake.endStatuses.clear();
    }

    // A tick whose handler fails, as an overflow would: caught at the
    // handler's own boundary, reported once, status 1.
    void errorInHandlerIsReportedAndEndsWithStatus1()
    {
        QTimer timer;
        timer.setSingleShot(true);
        connect(&timer, &QTimer::timeout, this, guarded(fake, [] {
            throw QuizError(u"Overflow: il numero 40000 non sta in un intero"_s);
        }));
        timer.start(0);
        QTRY_COMPARE(fake.endStatuses, QList<int>{1});
        QCOMPARE(fake.boxes.size(), 1);
        QCOMPARE(fake.boxes[0].kind, u"error");
        QCOMPARE(fake.boxes[0].prompt, u"Overflow: il numero 40000 non sta in un intero");
    }

    // Nothing is left for Qt to catch: the error never leaves the slot.
    void errorNeverReachesTheEventDispatch()
    {
        Emitter source;
        bool escaped = false;
        connect(&source, &Emitter::fired, this,
                guarded(fake, [] { throw QuizError(u"Impossibile scrivere"_s); }));
        try {
            emit source.fired();
        } catch (...) {
            escaped = true;
        }
        QVERIFY(!escaped);
        QCOMPARE(fake.endStatuses, QList<int>{1});
    }

    // Ticks keep coming while the report is open; they start nothing.
    void ticksDuringTheReportStartNothing()
    {
        int ran = 0;
        auto tick = guarded(fake, [&] {
            ++ran;
            throw QuizError(u"Overflow"_s);
        });
        fake.duringNextBox = [&] {
            tick();
            tick();
        };
        tick();
        QCOMPARE(ran, 1);
        QCOMPARE(fake.boxes.size(), 1);
        QCOMPARE(fake.endStatuses, QList<int>{1});
    }

    // A handler's reference argument reaches it and comes back changed.
    void guardedHandlerKeepsReferenceArguments()
    {
        qint16 KeyAscii = 'a';
        guarded(fake, [](qint16 &k) { k = 0; })(KeyAscii);
        QCOMPARE(KeyAscii, qint16(0));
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

QTEST_MAIN(TestGuard)
#include "tst_guard.moc"
