// SPDX-FileCopyrightText: 2026 The Quizzolo authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "gamefixture.h"

#include <QFile>
#include <QTimer>

using namespace Qt::StringLiterals;

// Resident memory over a long game on the real widgets: 2,000 question
// cycles, then the whole 900-tick countdown to the end. Growth above 1 MB
// would be a leak.
class BenchMemory : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { freshOwnRecordFolder(); }
    void longGameStaysFlat();
};

namespace {

// Resident set size of this process, in kB.
qint64 residentKb()
{
    QFile status(u"/proc/self/status"_s);
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong();
    return -1;
}

void settle()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

} // namespace

void BenchMemory::longGameStaysFlat()
{
    Game game;
    game.start(u"Ugo"_s, 3, 4);
    QVERIFY(QTest::qWaitForWindowExposed(game.form()));
    // A few warm-up cycles fill caches (glyphs, pixmaps) that stay.
    for (int i = 0; i < 20; ++i) {
        game.answer(QString::number(game.tavola.round().product()));
        game.tk.scriptQuestion(1 + i % 3, i % 11);
        QTest::keyClick(cmdNext(game.form()), Qt::Key_Return);
        settle();
    }
    const qint64 first = residentKb();

    for (int i = 0; i < 2000; ++i) {
        game.answer(i % 5 ? QString::number(game.tavola.round().product()) : u"99"_s);
        game.tk.scriptQuestion(1 + i % 3, i % 11);
        QTest::keyClick(cmdNext(game.form()), Qt::Key_Return);
        settle();
    }
    game.tk.msgAnswers << QMessageBox::Ok << QMessageBox::Ok;
    for (int i = 0; i < 901; ++i) {
        game.tavola.Timer1_Timer();
        settle();
    }
    QCOMPARE(game.tk.endStatuses, QList<int>{0});
    const qint64 last = residentKb();

    qInfo("resident memory: %lld kB after the first questions, %lld kB after 2,000 cycles and "
          "the countdown (%+lld kB)",
          first, last, last - first);
    QVERIFY2(last - first < 1024, "resident memory grew by more than 1 MB");
}

QTEST_MAIN(BenchMemory)
#include "bench_memory.moc"
