// SPDX-FileCopyrightText: 2026 The Quizzolo authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "records/recordfiles.h"
#include "support/bytes.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

// A store killed (SIGKILL, as by a power cut) at each of its file-changing
// calls in turn, by a preloaded shim, in a real child process. After every
// kill the next start reads one store's pair, old or new, never a mix; and
// once a store has finished, nothing is left beside the two files.
class TestRecordKill : public QObject
{
    Q_OBJECT

private slots:
    void killedAtEveryStepLeavesOnePair();
};

namespace {

const QByteArray oldRecord = "5\r\n";
const QByteArray oldHolder = "Zeno\r\n";
const QByteArray newRecord = "9\r\n";
const QByteArray newHolder = "Ugo\r\n";

QStringList filesIn(const QString &dir)
{
    return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

} // namespace

void TestRecordKill::killedAtEveryStepLeavesOnePair()
{
    int kills = 0;
    int finishedByTheNextStart = 0;
    bool completed = false;
    for (int step = 1; step < 100 && !completed; ++step) {
        QTemporaryDir base;
        QVERIFY(base.isValid());
        const QString dir = base.path() + u'/';
        writeBytes(dir + u"a.txt"_s, oldRecord);
        writeBytes(dir + u"n.txt"_s, oldHolder);

        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(u"LD_PRELOAD"_s, QStringLiteral(KILL_SHIM));
        env.insert(u"KILL_DIR"_s, dir);
        env.insert(u"KILL_AT"_s, QString::number(step));
        // The shim goes in first, before any sanitizer runtime.
        env.insert(u"ASAN_OPTIONS"_s,
                   env.value(u"ASAN_OPTIONS"_s) + u":verify_asan_link_order=0"_s);
        child.setProcessEnvironment(env);
        child.start(QStringLiteral(STORE_CHILD), {dir, u"9"_s, u"Ugo"_s});
        QVERIFY(child.waitForFinished(30000));

        if (child.exitStatus() == QProcess::NormalExit) {
            QVERIFY2(child.exitCode() == 0, child.readAllStandardError().constData());
            completed = true;
            QCOMPARE(bytesOf(dir + u"a.txt"_s), newRecord);
            QCOMPARE(bytesOf(dir + u"n.txt"_s), newHolder);
            QCOMPARE(filesIn(dir), QStringList({u"a.txt"_s, u"n.txt"_s}));
            break;
        }
        ++kills;
        // The next start.
        records::recoverPendingStore(dir);
        const QByteArray record = bytesOf(dir + u"a.txt"_s);
        const QByteArray holder = bytesOf(dir + u"n.txt"_s);
        const bool old = record == oldRecord && holder == oldHolder;
        const bool fresh = record == newRecord && holder == newHolder;
        QVERIFY2(old || fresh,
                 qPrintable(u"killed at step %1: %2 | %3"_s.arg(step).arg(
                         QString::fromLatin1(record.toPercentEncoding()),
                         QString::fromLatin1(holder.toPercentEncoding()))));
        finishedByTheNextStart += fresh;
        QVERIFY2(!QFileInfo::exists(dir + u"record.journal"_s), qPrintable(QString::number(step)));

        // A store that finishes leaves nothing but the two files.
        QCOMPARE(records::storeRecord(dir, 12, u"Bea"_s), records::StoreOutcome::Stored);
        QCOMPARE(bytesOf(dir + u"a.txt"_s), QByteArray("12\r\n"));
        QCOMPARE(filesIn(dir), QStringList({u"a.txt"_s, u"n.txt"_s}));
    }
    QVERIFY(completed);
    qInfo("a store makes %d file-changing calls; %d kills, %d finished by the next start", kills,
          kills, finishedByTheNextStart);
    QVERIFY(kills >= 10);
    // Some kills came after the journal was in place: the start finished them.
    QVERIFY(finishedByTheNextStart > 0);
    QVERIFY(finishedByTheNextStart < kills);
}

QTEST_GUILESS_MAIN(TestRecordKill)
#include "tst_recordkill.moc"
