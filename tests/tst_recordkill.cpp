// SPDX-FileCopyrightText: 2026 The Quizzolo authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "records/recordstore.h"
#include "support/bytes.h"

#include <QDir>
#include <QFileInfo>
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
    void twoCopiesOnAHarderDisk_data();
    void twoCopiesOnAHarderDisk();
    void storeWhereTheDiskGivesNoSizes();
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

// A folder in base holding the old pair, ending with a separator.
QString folderWithOldPair(const QTemporaryDir &base)
{
    const QString dir = base.path() + u'/';
    writeBytes(dir + u"a.txt"_s, oldRecord);
    writeBytes(dir + u"n.txt"_s, oldHolder);
    return dir;
}

// The pair on disk, as "record|holder".
QByteArray pairIn(const QString &dir)
{
    return bytesOf(dir + u"a.txt"_s) + '|' + bytesOf(dir + u"n.txt"_s);
}

// The environment of a child that stores: the shim first, before any
// sanitizer runtime, with its settings.
QProcessEnvironment childEnvironment(const char *shim, const QStringList &settings)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"LD_PRELOAD"_s, QString::fromUtf8(shim));
    env.insert(u"ASAN_OPTIONS"_s, env.value(u"ASAN_OPTIONS"_s) + u":verify_asan_link_order=0"_s);
    for (const QString &setting : settings)
        env.insert(setting.section(u'=', 0, 0), setting.section(u'=', 1));
    return env;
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
        const QString dir = folderWithOldPair(base);

        QProcess child;
        child.setProcessEnvironment(childEnvironment(
                KILL_SHIM, {u"KILL_DIR="_s + dir, u"KILL_AT="_s + QString::number(step)}));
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
        records::openRecord(dir);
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

void TestRecordKill::twoCopiesOnAHarderDisk_data()
{
    QTest::addColumn<QStringList>("first"); // the slow store's settings
    QTest::addColumn<QStringList>("second");
    QTest::addColumn<int>("firstScore");
    QTest::addColumn<int>("secondScore");
    // 7 fsyncs of 2 s: longer than a short lock wait.
    const QStringList slow{u"SLOW_FSYNC_MS=2000"_s};
    const QStringList aula1{u"SLOW_FSYNC_MS=1000"_s, u"LOCKS_NOT_SHARED=1"_s, u"HOST_NAME=aula1"_s};
    const QStringList aula2{u"LOCKS_NOT_SHARED=1"_s, u"HOST_NAME=aula2"_s};
    QTest::newRow("slow disk, 7 then 9 -> 9 waits and is stored")
            << slow << QStringList() << 7 << 9;
    QTest::newRow("locks not shared, two computers, 7 then 9 -> 9 waits and is stored")
            << aula1 << aula2 << 7 << 9;
    QTest::newRow("locks not shared, two computers, 9 then 7 -> 7 waits and is beaten")
            << aula1 << aula2 << 9 << 7;
}

// A second copy stores while the first is in the middle of a slow store: it
// waits for the live lock, never breaks it, and then stores or finds itself
// beaten. The disk then holds one store's pair, the higher score, and
// neither copy said "stored" of a record that is not there.
void TestRecordKill::twoCopiesOnAHarderDisk()
{
    QFETCH(QStringList, first);
    QFETCH(QStringList, second);
    QFETCH(int, firstScore);
    QFETCH(int, secondScore);
    QTemporaryDir base;
    QVERIFY(base.isValid());
    const QString dir = folderWithOldPair(base);

    QProcess slow, other;
    slow.setProcessEnvironment(childEnvironment(DISK_SHIM, first));
    other.setProcessEnvironment(childEnvironment(DISK_SHIM, second));
    slow.start(QStringLiteral(STORE_CHILD), {dir, QString::number(firstScore), u"Ada"_s});
    QVERIFY(slow.waitForStarted());
    // The second starts once the first holds the lock.
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(dir + u"record.lock"_s), 30000);
    other.start(QStringLiteral(STORE_CHILD), {dir, QString::number(secondScore), u"Bea"_s});
    QVERIFY(slow.waitForFinished(120000));
    QVERIFY(other.waitForFinished(120000));
    QVERIFY2(slow.exitCode() == 0, slow.readAllStandardError().constData());
    QVERIFY2(other.exitCode() == 0, other.readAllStandardError().constData());

    const bool secondWins = secondScore > firstScore;
    QCOMPARE(slow.readAllStandardOutput(), QByteArray("stored"));
    QCOMPARE(other.readAllStandardOutput(), QByteArray(secondWins ? "stored" : "beaten"));
    QCOMPARE(pairIn(dir), secondWins ? QByteArray("9\r\n|Bea\r\n") : QByteArray("9\r\n|Ada\r\n"));
    QCOMPARE(filesIn(dir), QStringList({u"a.txt"_s, u"n.txt"_s}));
}

// Some network and FUSE file systems report no sizes at all: that is no
// full disk, and the store goes ahead.
void TestRecordKill::storeWhereTheDiskGivesNoSizes()
{
    QTemporaryDir base;
    QVERIFY(base.isValid());
    const QString dir = folderWithOldPair(base);
    QProcess child;
    child.setProcessEnvironment(childEnvironment(DISK_SHIM, {u"NO_DISK_SIZES=1"_s}));
    child.start(QStringLiteral(STORE_CHILD), {dir, u"9"_s, u"Ugo"_s});
    QVERIFY(child.waitForFinished(30000));
    QVERIFY2(child.exitCode() == 0, child.readAllStandardError().constData());
    QCOMPARE(child.readAllStandardOutput(), QByteArray("stored"));
    QCOMPARE(pairIn(dir), newRecord + '|' + newHolder);
}

QTEST_GUILESS_MAIN(TestRecordKill)
#include "tst_recordkill.moc"
