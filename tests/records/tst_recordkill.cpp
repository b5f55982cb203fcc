// SPDX-FileCopyrightText: 2026 The Quizzolo authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "records/recordstore.h"
#include "support/bytes.h"
#include "support/rootrows.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <fcntl.h>
#include <memory>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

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
    void twoCopiesInALab_data();
    void twoCopiesInALab();
    void thirtyAtOnce();
    void startsNeverShowAMixedPair();
    void nameFreshlyPlantedIsNeverWrittenThrough_data();
    void nameFreshlyPlantedIsNeverWrittenThrough();
    void storeWhereTheDiskGivesNoSizes();
    void everyDiskAndPrank_data();
    void everyDiskAndPrank();
    void twoGamesKeptAtOnce();
    void realFatSticksAsRoot_data();
    void realFatSticksAsRoot();
    void startTriesTheLockForRealAsRoot();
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
// Empty when the files could not be written.
QString folderWithOldPair(const QTemporaryDir &base)
{
    const QString dir = base.path() + u'/';
    if (!putBytes(dir + u"a.txt"_s, oldRecord) || !putBytes(dir + u"n.txt"_s, oldHolder))
        return QString();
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
        QVERIFY(!dir.isEmpty());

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
        QCOMPARE(filesIn(dir).join(u" "_s), u"a.txt n.txt"_s);
    }
    QVERIFY(completed);
    qInfo("a store makes %d file-changing calls, each killed once; %d finished by the next start",
          kills, finishedByTheNextStart);
    QVERIFY(kills >= 10);
    // Some kills came after the journal was in place: the start finished them.
    QVERIFY(finishedByTheNextStart > 0);
    QVERIFY(finishedByTheNextStart < kills);
}

void TestRecordKill::twoCopiesInALab_data()
{
    QTest::addColumn<QStringList>("first"); // the held store's computer
    QTest::addColumn<QStringList>("second");
    QTest::addColumn<int>("oldScore");
    QTest::addColumn<int>("firstScore");
    QTest::addColumn<int>("secondScore");
    QTest::addColumn<QByteArray>("secondSays");
    // A network folder: kernel locks not shared, the other's processes unseen.
    const QStringList lab{u"LOCKS_NOT_SHARED=1"_s, u"OTHER_MACHINE=1"_s};
    const QStringList aula1 = lab + QStringList{u"HOST_NAME=aula1"_s, u"BOOT_ID=boot-1"_s};
    const QStringList aula2 = lab + QStringList{u"HOST_NAME=aula2"_s, u"BOOT_ID=boot-2"_s};
    // Clones of one image: one name, one machine id, two boots.
    const QStringList clone1 = lab + QStringList{u"HOST_NAME=aula"_s, u"BOOT_ID=boot-1"_s};
    const QStringList clone2 = lab + QStringList{u"HOST_NAME=aula"_s, u"BOOT_ID=boot-2"_s};
    QTest::newRow("one computer, 7 then 9 -> 9 waits and is stored")
            << QStringList() << QStringList() << 5 << 7 << 9 << QByteArray("waiting stored");
    QTest::newRow("two computers, 7 then 9 -> 9 waits and is stored")
            << aula1 << aula2 << 5 << 7 << 9 << QByteArray("waiting stored");
    QTest::newRow("two computers, 9 then 7 -> 7 waits and is beaten")
            << aula1 << aula2 << 5 << 9 << 7 << QByteArray("waiting beaten");
    QTest::newRow("cloned computers, 9 then 7 -> 7 waits, 9 kept")
            << clone1 << clone2 << 5 << 9 << 7 << QByteArray("waiting beaten");
    QTest::newRow("cloned computers, 7 then 9 -> 9 waits and is stored")
            << clone1 << clone2 << 5 << 7 << 9 << QByteArray("waiting stored");
    QTest::newRow("second clock 11 min ahead -> it waits, 9 kept")
            << aula1 << aula2 + QStringList{u"CLOCK_OFFSET_S=660"_s} << 5 << 9 << 7
            << QByteArray("waiting beaten");
    QTest::newRow("second clock 11 min behind -> it waits, 9 kept")
            << aula1 << aula2 + QStringList{u"CLOCK_OFFSET_S=-660"_s} << 5 << 9 << 7
            << QByteArray("waiting beaten");
    // The record only grows: an equal score found on disk under the lock,
    // stored meanwhile by another copy, keeps that copy's holder.
    QTest::newRow("two computers, 9 then 9 -> the second waits, the first's 9 and holder kept")
            << aula1 << aula2 << 5 << 9 << 9 << QByteArray("waiting beaten");
    QTest::newRow("9 in play, 10 storing, then 7 -> 7 beaten at once, no wait")
            << aula1 << aula2 << 9 << 10 << 7 << QByteArray("beaten");
}

// A second copy stores while the first is held in the middle of its store
// (a gate in the disk shim, opened by the test): the second never breaks
// the live lock, whatever its computer's name, boot or clock; it waits, or,
// when it cannot beat the pair in play, is done at once. The disk then
// holds one store's pair, the higher score, and neither copy said "stored"
// of a record that is not there.
void TestRecordKill::twoCopiesInALab()
{
    QFETCH(QStringList, first);
    QFETCH(QStringList, second);
    QFETCH(int, oldScore);
    QFETCH(int, firstScore);
    QFETCH(int, secondScore);
    QFETCH(QByteArray, secondSays);
    QTemporaryDir base;
    QVERIFY(base.isValid());
    const QString dir = base.path() + u"/classe/"_s;
    QVERIFY(QDir().mkpath(dir));
    WRITE_BYTES(dir + u"a.txt"_s, QByteArray::number(oldScore) + "\r\n");
    WRITE_BYTES(dir + u"n.txt"_s, oldHolder);
    const QString gate = base.path() + u"/gate"_s;

    QProcess held, other;
    held.setProcessEnvironment(
            childEnvironment(DISK_SHIM, first + QStringList{u"HOLD_GATE="_s + gate}));
    other.setProcessEnvironment(childEnvironment(DISK_SHIM, second));
    held.start(QStringLiteral(STORE_CHILD), {dir, QString::number(firstScore), u"Ada"_s});
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(gate + u".held"_s), 30000);
    other.start(QStringLiteral(STORE_CHILD), {dir, QString::number(secondScore), u"Bea"_s});
    QByteArray said;
    if (secondSays.startsWith("waiting")) {
        QTRY_VERIFY_WITH_TIMEOUT((said += other.readAllStandardOutput()).startsWith("waiting"),
                                 30000);
    } else {
        QVERIFY(other.waitForFinished(30000));
        said = other.readAllStandardOutput();
    }
    QCOMPARE(held.state(), QProcess::Running); // still in the middle of its store
    WRITE_BYTES(gate + u".go"_s, QByteArray());
    QVERIFY(held.waitForFinished(60000));
    QVERIFY(other.state() == QProcess::NotRunning || other.waitForFinished(60000));
    QVERIFY2(held.exitCode() == 0, held.readAllStandardError().constData());
    QVERIFY2(other.exitCode() == 0, other.readAllStandardError().constData());
    said += other.readAllStandardOutput();

    const bool secondWins = secondScore > firstScore;
    QCOMPARE(held.readAllStandardOutput(), QByteArray("stored"));
    QCOMPARE(said, secondSays);
    QCOMPARE(pairIn(dir),
             QByteArray::number(qMax(firstScore, secondScore)) + "\r\n|"
                     + (secondWins ? "Bea\r\n" : "Ada\r\n"));
    QCOMPARE(filesIn(dir), QStringList({u"a.txt"_s, u"n.txt"_s}));
}

// Thirty pupils end their games at once, each on a computer of its own: the
// first to take the lock is held in the middle of its store until every
// other has either been told it is beaten or is waiting for the lock. The
// highest score is kept, every pupil is told the truth, stored or beaten,
// and none fails for a lock.
void TestRecordKill::thirtyAtOnce()
{
    QTemporaryDir base;
    QVERIFY(base.isValid());
    const QString dir = folderWithOldPair(base);
    QVERIFY(!dir.isEmpty());
    QTemporaryDir gates; // beside the record folder, not in it
    QVERIFY(gates.isValid());
    const QString gate = gates.path() + u"/gate"_s;
    QList<int> scores;
    for (int score = 6; score < 36; ++score)
        scores << score;
    std::shuffle(scores.begin(), scores.end(), *QRandomGenerator::global());
    std::vector<std::unique_ptr<QProcess>> pupils;
    for (int score : std::as_const(scores)) {
        auto &pupil = pupils.emplace_back(std::make_unique<QProcess>());
        pupil->setProcessEnvironment(childEnvironment(
                DISK_SHIM,
                {u"HOLD_GATE="_s + gate, u"LOCKS_NOT_SHARED=1"_s, u"OTHER_MACHINE=1"_s,
                 u"HOST_NAME=aula%1"_s.arg(score), u"BOOT_ID=boot-%1"_s.arg(score)}));
        pupil->start(QStringLiteral(STORE_CHILD),
                     {dir, QString::number(score), u"P%1"_s.arg(score)});
    }
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(gate + u".held"_s), 30000);
    std::vector<QByteArray> said(pupils.size());
    const auto queued = [&] {
        int held = 0;
        for (size_t i = 0; i < pupils.size(); ++i) {
            said[i] += pupils[i]->readAllStandardOutput();
            held += pupils[i]->state() != QProcess::NotRunning && !said[i].startsWith("waiting");
        }
        return held; // the holder alone, once every other is told or waits
    };
    QTRY_COMPARE_WITH_TIMEOUT(queued(), 1, 60000);
    WRITE_BYTES(gate + u".go"_s, QByteArray());
    int stored = 0;
    for (size_t i = 0; i < pupils.size(); ++i) {
        QProcess &pupil = *pupils[i];
        QVERIFY(pupil.waitForFinished(120000));
        QVERIFY2(pupil.exitCode() == 0, pupil.readAllStandardError().constData());
        said[i] += pupil.readAllStandardOutput();
        QVERIFY2(said[i].endsWith("stored") || said[i].endsWith("beaten"), said[i].constData());
        if (scores[qsizetype(i)] == 35)
            QVERIFY2(said[i].endsWith("stored"), said[i].constData());
        stored += said[i].endsWith("stored");
    }
    qInfo("%d of 30 stores stored, the rest beaten", stored);
    QVERIFY(stored >= 1);
    QCOMPARE(pairIn(dir), QByteArray("35\r\n|P35\r\n"));
    QCOMPARE(filesIn(dir), QStringList({u"a.txt"_s, u"n.txt"_s}));
}

// Starts while another copy stores again and again: a start reads the two
// files as one pair, never a score with another store's holder.
void TestRecordKill::startsNeverShowAMixedPair()
{
    // In memory when the machine has it: stores come as fast as they can.
    QTemporaryDir base(QFileInfo(u"/dev/shm"_s).isWritable() ? u"/dev/shm/quizzolo-XXXXXX"_s
                                                             : QString());
    QVERIFY(base.isValid());
    const QString dir = base.path() + u'/';
    WRITE_BYTES(dir + u"a.txt"_s, "0\r\n");
    WRITE_BYTES(dir + u"n.txt"_s, "P0\r\n");
    QProcess stores;
    stores.setProcessEnvironment(childEnvironment(DISK_SHIM, {}));
    stores.start(QStringLiteral(STORE_CHILD), {u"--series"_s, dir, u"300"_s});
    QVERIFY(stores.waitForStarted());
    int starts = 0;
    while (stores.state() != QProcess::NotRunning || starts == 0) {
        const records::Opening opening = records::openRecord(dir);
        const QString record = opening.pair.record;
        QVERIFY2(record.endsWith(u"\r\n") && opening.pair.holder == u'P' + record,
                 qPrintable(record + u'|' + opening.pair.holder));
        ++starts;
        stores.waitForFinished(0);
    }
    QVERIFY2(stores.exitCode() == 0, stores.readAllStandardError().constData());
    qInfo("%d starts during 300 stores", starts);
    QVERIFY(starts >= 50);
    QCOMPARE(pairIn(dir), QByteArray("300\r\n|P300\r\n"));
}

// A pupil plants a name at a file the store is about to make, in the
// instant before it makes it: the store never writes through it.
void TestRecordKill::nameFreshlyPlantedIsNeverWrittenThrough_data()
{
    QTest::addColumn<QString>("at");
    QTest::addColumn<QString>("kind");
    QTest::newRow("link at the new record -> the target untouched")
            << u"a.txt.new"_s << u"symlink"_s;
    QTest::newRow("hard link at the new holder -> the target untouched")
            << u"n.txt.new"_s << u"hardlink"_s;
    QTest::newRow("link at the new journal -> the target untouched")
            << u"record.journal.new"_s << u"symlink"_s;
}

void TestRecordKill::nameFreshlyPlantedIsNeverWrittenThrough()
{
    QFETCH(QString, at);
    QFETCH(QString, kind);
    QTemporaryDir base;
    QVERIFY(base.isValid());
    const QString dir = base.path() + u"/classe/"_s;
    QVERIFY(QDir().mkpath(dir));
    WRITE_BYTES(dir + u"a.txt"_s, "3\r\n");
    WRITE_BYTES(dir + u"n.txt"_s, "Zeno\r\n");
    // Another pupil's file beside the folder.
    const QString target = base.path() + u"/compito.txt"_s;
    WRITE_BYTES(target, "il compito di Lia\n");
    QCOMPARE(::chmod(QFile::encodeName(target).constData(), 0640), 0);

    QProcess store;
    store.setProcessEnvironment(childEnvironment(
            DISK_SHIM,
            {u"PLANT_AT="_s + at, u"PLANT_TARGET="_s + target, u"PLANT_KIND="_s + kind}));
    store.start(QStringLiteral(STORE_CHILD), {dir, u"9"_s, u"Ugo"_s, u"2000"_s});
    QVERIFY(store.waitForFinished(60000));
    const QByteArray report = store.readAllStandardError();
    QCOMPARE(bytesOf(target), QByteArray("il compito di Lia\n"));
    QFileInfo targetInfo(target);
    QCOMPARE(int(targetInfo.permissions() & 0x7777),
             int(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser
                 | QFile::ReadGroup));
    // The store failed, saying so, and the pair stayed whole.
    QVERIFY2(store.exitStatus() == QProcess::NormalExit && store.exitCode() == 1,
             report.constData());
    QVERIFY2(report.contains(at.toUtf8()), report.constData());
    QCOMPARE(pairIn(dir), QByteArray("3\r\n|Zeno\r\n"));
}

// Some network and FUSE file systems report no sizes at all: that is no
// full disk, and the store goes ahead.
void TestRecordKill::storeWhereTheDiskGivesNoSizes()
{
    QTemporaryDir base;
    QVERIFY(base.isValid());
    const QString dir = folderWithOldPair(base);
    QVERIFY(!dir.isEmpty());
    QProcess child;
    child.setProcessEnvironment(childEnvironment(DISK_SHIM, {u"NO_DISK_SIZES=1"_s}));
    child.start(QStringLiteral(STORE_CHILD), {dir, u"9"_s, u"Ugo"_s});
    QVERIFY(child.waitForFinished(30000));
    QVERIFY2(child.exitCode() == 0, child.readAllStandardError().constData());
    QCOMPARE(child.readAllStandardOutput(), QByteArray("stored"));
    QCOMPARE(pairIn(dir), newRecord + '|' + newHolder);
}

void TestRecordKill::everyDiskAndPrank_data()
{
    QTest::addColumn<QStringList>("disk"); // the shim's settings
    QTest::addColumn<QString>("lock"); // what stands at record.lock: none, gone, live, elsewhere
    QTest::addColumn<int>("waitMs"); // the store's bound; 0: ten minutes
    QTest::addColumn<QByteArray>("says"); // the store's outcome
    QTest::addColumn<QString>("told"); // a piece of its words; empty: none
    QTest::addColumn<QByteArray>("pair"); // on disk after the store
    const QByteArray old = oldRecord + '|' + oldHolder;
    const QByteArray fresh = newRecord + '|' + newHolder;
    const QStringList fat{u"LINKS_REFUSED=1"_s};
    const QString keptWords = u"Il record è conservato nella tua cartella"_s;
    QTest::newRow("links refused (FAT) -> lock by exclusive create, stored")
            << fat << u"none"_s << 0 << QByteArray("stored") << QString() << fresh;
    QTest::newRow("links refused, a dead copy's lock -> taken over, stored")
            << fat << u"gone"_s << 0 << QByteArray("stored") << QString() << fresh;
    QTest::newRow("a live copy here, old lock -> never broken, waits its bound, kept")
            << fat << u"live"_s << 500 << QByteArray("waiting kept") << u"ancora in funzione"_s
            << old;
    QTest::newRow("a lock another computer keeps fresh -> waits its bound, kept")
            << QStringList() << u"elsewhere"_s << 500 << QByteArray("waiting kept")
            << u"scade entro"_s << old;
    // Ten minutes of the steady clock pass in six seconds: long enough to
    // watch a lock, as a store does before its age condemns it.
    QTest::newRow("another computer's lock not refreshed for 40 s -> watched, taken over")
            << QStringList{u"STEADY_SPEED=100"_s} << u"elsewhere, old"_s << 0
            << QByteArray("waiting stored") << QString() << fresh;
    QTest::newRow("another computer's lock a year ahead -> watched, taken over")
            << QStringList{u"STEADY_SPEED=100"_s} << u"elsewhere, ahead"_s << 0
            << QByteArray("waiting stored") << QString() << fresh;
    // A share where each computer stamps file times with its own clock. Ten
    // times as fast only: the test refreshes the lock well within a watch.
    QTest::newRow("stamped 2 min behind, refreshed once while watched -> its age no proof, kept")
            << QStringList{u"STEADY_SPEED=10"_s} << u"elsewhere, behind once"_s << 15000
            << QByteArray("waiting kept") << u"un'altra copia del gioco"_s << old;
    QTest::newRow("a refreshed lock stamped by a clock 2 min behind -> never broken, kept")
            << QStringList{u"STEADY_SPEED=10"_s} << u"elsewhere, behind"_s << 20000
            << QByteArray("waiting kept") << u"un'altra copia del gioco"_s << old;
    QTest::newRow("times refused, another computer's lock never refreshed -> dead, stored")
            << QStringList{u"TIMES_REFUSED=1"_s, u"STEADY_SPEED=100"_s} << u"elsewhere"_s << 0
            << QByteArray("waiting stored") << QString() << fresh;
    QTest::newRow("a pupil removes the lock while it stores -> not stored, kept")
            << QStringList() << u"removed midway"_s << 0 << QByteArray("kept")
            << u"è stato tolto o sostituito"_s << old;
    // Held at the folder's last sync, after both renames.
    QTest::newRow("a pupil rewrites a.txt as it is put in place -> not said stored, journal kept")
            << QStringList{u"HOLD_AT=6"_s} << u"rewritten midway"_s << 0 << QByteArray("kept")
            << u"a.txt» non contiene il record appena scritto"_s << QByteArray("99\r\n|Ugo\r\n");
    QTest::newRow("dead lock that cannot be removed (sticky) -> told at once, kept")
            << QStringList{u"UNLINK_REFUSED=record.lock"_s} << u"gone"_s << 0 << QByteArray("kept")
            << u"non può eliminarlo"_s << old;
}

// A store on the disks schools use, and against a pupil's pranks, as a real
// process under the disk shim: every wait has its bound, and a winning
// score that cannot be stored now is kept in the player's own folder, then
// stored by her next start once the folder allows it.
void TestRecordKill::everyDiskAndPrank()
{
    QFETCH(QStringList, disk);
    QFETCH(QString, lock);
    QFETCH(int, waitMs);
    QFETCH(QByteArray, says);
    QFETCH(QString, told);
    QFETCH(QByteArray, pair);
    QTemporaryDir base;
    QVERIFY(base.isValid());
    const QString dir = base.path() + u"/classe/"_s;
    QVERIFY(QDir().mkpath(dir));
    QCOMPARE(::chmod(QFile::encodeName(dir).constData(), 0777), 0); // the class writes here
    WRITE_BYTES(dir + u"a.txt"_s, oldRecord);
    WRITE_BYTES(dir + u"n.txt"_s, oldHolder);
    const QString lockPath = dir + u"record.lock"_s;
    const QByteArray boot = bytesOf(u"/proc/sys/kernel/random/boot_id"_s).trimmed();
    const QByteArray here = QSysInfo::machineHostName().toUtf8();
    QProcess holder;
    const auto release = qScopeGuard([&] {
        holder.closeWriteChannel();
        holder.waitForFinished(30000);
    });
    if (lock == u"gone") {
        const pid_t child = ::fork();
        if (child == 0)
            ::_exit(0);
        QCOMPARE(::waitpid(child, nullptr, 0), child);
        WRITE_BYTES(lockPath,
                    QByteArray::number(child) + "\nquizzolo\n" + here + "\nabc\n" + boot + '\n');
    } else if (lock == u"live") {
        // Another copy of the game, storing on this computer, as slow as a
        // lock an hour old.
        holder.setProcessEnvironment(childEnvironment(DISK_SHIM, disk));
        holder.start(QStringLiteral(STORE_CHILD), {u"--hold"_s, dir});
        QVERIFY(holder.waitForReadyRead(30000));
        QCOMPARE(holder.readAllStandardOutput(), QByteArray("held\n"));
        const timespec old[2] = {{0, UTIME_OMIT}, {::time(nullptr) - 3600, 0}};
        QCOMPARE(::utimensat(AT_FDCWD, QFile::encodeName(lockPath).constData(), old, 0), 0);
    } else if (lock.startsWith(u"elsewhere")) {
        WRITE_BYTES(lockPath, "4242\nquizzolo\naltro-computer\nabc\nboot\n0\n");
    }
    // The lock's time, set as its holder's computer would.
    quint64 beats = 0;
    const auto stamp = [&] {
        const int seconds = lock.endsWith(u"old") ? -40
                : lock.endsWith(u"ahead")         ? 365 * 86400
                : lock.contains(u"behind")        ? -120
                                                  : 0;
        if (seconds == 0)
            return;
        if (lock.contains(u"behind")) // its holder refreshes it
            WRITE_BYTES(lockPath,
                        "4242\nquizzolo\naltro-computer\nabc\nboot\n" + QByteArray::number(++beats)
                                + '\n');
        const timespec when[2] = {{0, UTIME_OMIT}, {::time(nullptr) + seconds, 0}};
        ::utimensat(AT_FDCWD, QFile::encodeName(lockPath).constData(), when, 0);
    };
    stamp();
    QStringList settings = disk;
    settings << u"XDG_DATA_HOME="_s + base.path() + u"/data"_s;
    const QString gate = base.path() + u"/gate"_s;
    const bool midway = lock.endsWith(u"midway");
    if (midway)
        settings << u"HOLD_GATE="_s + gate;

    QElapsedTimer clock;
    clock.start();
    QProcess store;
    store.setProcessEnvironment(childEnvironment(DISK_SHIM, settings));
    store.start(QStringLiteral(STORE_CHILD),
                QStringList{dir, u"9"_s, u"Ugo"_s}
                        + (waitMs > 0 ? QStringList{QString::number(waitMs)} : QStringList()));
    // The other computer's copy, or a pupil, keeps its lock fresh meanwhile.
    QByteArray out;
    bool refreshedOnce = false;
    while (!store.waitForFinished(10)) {
        out += store.readAllStandardOutput();
        // Refreshed once, once the store watches it.
        if (lock.endsWith(u"once") && out == "waiting " && !refreshedOnce) {
            stamp();
            refreshedOnce = true;
        }
        if (lock == u"elsewhere" && !disk.contains(u"TIMES_REFUSED=1"_s))
            ::utimensat(AT_FDCWD, QFile::encodeName(lockPath).constData(), nullptr, 0);
        if (lock.endsWith(u"behind") && QFileInfo::exists(lockPath))
            stamp();
        if (midway && QFileInfo::exists(gate + u".held"_s) && !QFileInfo::exists(gate + u".go"_s)) {
            if (lock == u"removed midway")
                QVERIFY(QFile::remove(lockPath));
            else
                WRITE_BYTES(dir + u"a.txt"_s, "99\r\n");
            WRITE_BYTES(gate + u".go"_s, QByteArray());
        }
    }
    const QString words = QString::fromLocal8Bit(store.readAllStandardError());
    QVERIFY2(store.exitCode() == 0, qPrintable(words));
    QCOMPARE(out + store.readAllStandardOutput(), says);
    if (told.isEmpty())
        QVERIFY2(words.isEmpty(), qPrintable(words));
    else
        QVERIFY2(words.contains(told), qPrintable(words));
    QCOMPARE(pairIn(dir), pair);
    QVERIFY2(clock.elapsed() < 20000, "the store's wait had no bound");
    const QString kept = base.path() + u"/data/store_child/"_s;
    if (lock == u"rewritten midway") {
        // Its journal holds the pair: the next start finishes it.
        QVERIFY2(words.endsWith(
                         u"Il record è salvato nel diario «%1record.journal» e sarà "
                         "completato al prossimo avvio in cui il disco lo permette."_s.arg(dir)),
                 qPrintable(words));
        QCOMPARE(records::openRecord(dir).pair.record, u"9\r\n"_s);
        QCOMPARE(pairIn(dir), newRecord + '|' + newHolder);
    } else if (says.endsWith("kept")) {
        QVERIFY2(words.endsWith(u"Il record è conservato nella tua cartella «%1» e sarà registrato "
                                "in una prossima partita, appena la cartella del record lo "
                                "permette, se è ancora il migliore."_s.arg(kept)),
                 qPrintable(words));
        // The holder is gone, or a teacher removed the lock: her next start
        // stores the kept pair, and keeps it no more.
        QVERIFY(!QFileInfo::exists(lockPath) || QFile::remove(lockPath));
        QProcess start;
        start.setProcessEnvironment(childEnvironment(
                DISK_SHIM, settings.filter(QRegularExpression(u"^(?!UNLINK_REFUSED)"_s))));
        start.start(QStringLiteral(STORE_CHILD), {u"--start"_s, dir});
        QVERIFY(start.waitForFinished(30000));
        QCOMPARE(start.readAllStandardOutput(), newRecord + '|' + newHolder);
        QCOMPARE(pairIn(dir), newRecord + '|' + newHolder);
        QCOMPARE(QDir(kept).entryList(QDir::Files | QDir::Hidden), QStringList());
    }
    QCOMPARE(filesIn(dir), QStringList({u"a.txt"_s, u"n.txt"_s}));
}

// Two games of one player end at the same moment where the class folder
// cannot take a record: each is told what became of its score, and the
// higher score is always the one kept, never lost under the lower.
void TestRecordKill::twoGamesKeptAtOnce()
{
    QTemporaryDir base;
    QVERIFY(base.isValid());
    const QString dir = base.path() + u"/classe/"_s;
    QVERIFY(QDir().mkpath(dir + u"a.txt"_s)); // no store can finish there
    WRITE_BYTES(dir + u"n.txt"_s, "Zeno\r\n");
    QCOMPARE(::chmod(QFile::encodeName(dir).constData(), 0777), 0); // a class's: kept
    const QString kept = base.path() + u"/data/store_child/"_s;
    const QProcessEnvironment env
            = childEnvironment(DISK_SHIM, {u"XDG_DATA_HOME="_s + base.path() + u"/data"_s});
    for (int round = 0; round < 20; ++round) {
        QProcess low, high;
        for (QProcess *game : {&low, &high}) {
            game->setProcessEnvironment(env);
            game->start(
                    QStringLiteral(STORE_CHILD),
                    {dir, game == &low ? u"10"_s : u"20"_s, game == &low ? u"Lia"_s : u"Ugo"_s});
        }
        for (QProcess *game : {&low, &high})
            QVERIFY(game->waitForFinished(30000));
        const QString highWords = QString::fromLocal8Bit(high.readAllStandardError());
        QVERIFY2(high.exitCode() == 0, qPrintable(highWords));
        QCOMPARE(high.readAllStandardOutput(), QByteArray("kept"));
        QVERIFY2(highWords.endsWith(u"se è ancora il migliore."), qPrintable(highWords));
        // The lower is kept too, or finds the higher kept already.
        const QByteArray lowSays = low.readAllStandardOutput();
        QVERIFY2(low.exitCode() == 0 && (lowSays == "kept" || lowSays == "beaten"),
                 low.readAllStandardError().constData());
        // What a later start would store: the higher.
        QByteArray best;
        for (const QString &name : QDir(kept).entryList(QDir::Files)) {
            const auto pair = records::parseJournal(bytesOf(kept + name));
            QVERIFY2(pair, qPrintable(name));
            if (best.isEmpty() || pair->first == "20\r\n")
                best = pair->first + pair->second;
        }
        QCOMPARE(best, QByteArray("20\r\nUgo\r\n"));
        QVERIFY(QDir(kept).removeRecursively());
    }
}

void TestRecordKill::realFatSticksAsRoot_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("FAT (fusefat) -> stored, one pair whatever the case of a name") << u"vfat"_s;
    QTest::newRow("exFAT (exfat-fuse) -> stored, one pair whatever the case of a name")
            << u"exfat"_s;
}

// A real FAT or exFAT stick, through FUSE: no hard links, no modes, names
// that ignore case. The store takes its lock without link(), and a pupil's
// A.TXT is the record file itself, never a second record beside it.
void TestRecordKill::realFatSticksAsRoot()
{
    QFETCH(QString, kind);
    const QString mkfs = kind == u"vfat" ? u"mkfs.vfat"_s : u"mkfs.exfat"_s;
    const QString fuse = kind == u"vfat" ? u"fusefat"_s : u"mount.exfat-fuse"_s;
    if (::geteuid() != 0 || !QFileInfo(u"/dev/fuse"_s).exists())
        QSKIP("needs root and /dev/fuse to mount a FAT image");
    for (const QString &tool : {mkfs, fuse, u"fusermount"_s})
        if (QStandardPaths::findExecutable(tool).isEmpty()
            && QStandardPaths::findExecutable(tool, {u"/sbin"_s, u"/usr/sbin"_s}).isEmpty())
            QSKIP(qPrintable(tool + u" is not installed"_s));
    QTemporaryDir base;
    QVERIFY(base.isValid());
    const QString image = base.filePath(u"stick.img"_s);
    const QString stick = base.filePath(u"stick"_s);
    QVERIFY(QDir().mkpath(stick));
    QFile file(image);
    QVERIFY(file.open(QIODevice::WriteOnly) && file.resize(8 * 1024 * 1024));
    file.close();
    QProcess quiet;
    const auto run = [&](const QString &program, const QStringList &arguments) {
        quiet.start(program, arguments);
        return quiet.waitForFinished(30000) && quiet.exitStatus() == QProcess::NormalExit
                && quiet.exitCode() == 0;
    };
    QVERIFY(run(mkfs, {image}));
    QString device = image;
    if (kind == u"exfat") { // it wants a block device
        if (!run(u"losetup"_s, {u"-f"_s, u"--show"_s, image}))
            QSKIP("no loop device here");
        device = QString::fromLocal8Bit(quiet.readAllStandardOutput()).trimmed();
    }
    auto detach = qScopeGuard([&] {
        run(u"fusermount"_s, {u"-u"_s, stick});
        if (device != image)
            run(u"losetup"_s, {u"-d"_s, device});
    });
    QVERIFY(run(fuse,
                kind == u"vfat" ? QStringList{u"-o"_s, u"rw+"_s, device, stick}
                                : QStringList{device, stick}));
    const QString dir = stick + u'/';
    const QStringList settings{u"XDG_DATA_HOME="_s + base.filePath(u"data"_s)};
    const auto store = [&](const QString &score, const QString &holder) {
        QProcess child;
        child.setProcessEnvironment(childEnvironment(DISK_SHIM, settings));
        child.start(QStringLiteral(STORE_CHILD), {dir, score, holder});
        child.waitForFinished(30000);
        return child.readAllStandardOutput() + child.readAllStandardError();
    };
    QCOMPARE(store(u"9"_s, u"Ugo"_s), QByteArray("stored"));
    QCOMPARE(pairIn(dir), newRecord + '|' + newHolder);
    // The same file by another case: no second record beside it.
    WRITE_BYTES(dir + u"A.TXT"_s, "99\r\n");
    QCOMPARE(records::openRecord(dir).pair.record, u"99\r\n"_s);
    QCOMPARE(store(u"100"_s, u"Bea"_s), QByteArray("stored"));
    QCOMPARE(pairIn(dir), QByteArray("100\r\n|Bea\r\n"));
    QCOMPARE(filesIn(dir), QStringList({u"a.txt"_s, u"n.txt"_s}));
}

// A disk that says nothing of its room (as some shares and FUSE file
// systems) and has none left for a new file, as a pupil over quota: the
// start tries the lock for real and warns before play, instead of a store
// failing fifteen minutes later.
void TestRecordKill::startTriesTheLockForRealAsRoot()
{
    QTemporaryDir base;
    QVERIFY(base.isValid());
    const QString dir = base.path() + u'/';
    const QByteArray native = QFile::encodeName(dir);
    if (::mount("tmpfs", native.constData(), "tmpfs", 0, "size=64k,nr_inodes=8,mode=0755") != 0)
        QSKIP("cannot mount a tmpfs here (needs root)");
    auto unmount = qScopeGuard([&] { ::umount(native.constData()); });
    WRITE_BYTES(dir + u"a.txt"_s, oldRecord);
    WRITE_BYTES(dir + u"n.txt"_s, oldHolder);
    for (int i = 0; putBytes(dir + u"filler%1"_s.arg(i), QByteArray()) && i < 100; ++i) { }
    QProcess start;
    start.setProcessEnvironment(childEnvironment(DISK_SHIM, {u"NO_DISK_SIZES=1"_s}));
    start.start(QStringLiteral(STORE_CHILD), {u"--start"_s, dir});
    QVERIFY(start.waitForFinished(30000));
    QCOMPARE(start.readAllStandardOutput(), oldRecord + '|' + oldHolder);
    const QString warning = QString::fromLocal8Bit(start.readAllStandardError());
    QVERIFY2(warning.contains(u"non si può prendere il blocco del record: "_s
                              + qt_error_string(ENOSPC)),
             qPrintable(warning));
}

QUIZZOLO_ROOT_ROWS_MAIN(TestRecordKill)
#include "tst_recordkill.moc"
