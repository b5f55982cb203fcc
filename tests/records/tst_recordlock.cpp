// SPDX-FileCopyrightText: 2026 The Quizzolo authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "records/recordlock.h"

#include <QTest>
#include <optional>

using records::judgeLock;
using records::LockSeen;
using records::lockStaleMs;
using records::lockWatchMs;

// Runs a table of observed lock states through judgeLock and checks the verdict: dead, live on
// this computer, or how long the lock still stands. Qt Test calls judgement_data() first, then
// judgement() once per row, which copies the row into a LockSeen and compares the result. Since
// every time is a plain number in the row, no test has to wait. The metatype declaration lets an
// optional age travel through the table's QVariant cells.
Q_DECLARE_METATYPE(std::optional<qint64>)

// Whether a lock's holder is gone, judged from what was seen alone: no
// clock, no process table, no disk.
class TestRecordLock : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void judgement_data();
    void judgement();
};

// Each row must stream its values in the order and with the exact types of the columns, hence the
// qint64() casts around the constants.
void TestRecordLock::judgement_data()
{
    QTest::addColumn<bool>("here"); // names a process of this computer, this boot
    QTest::addColumn<bool>("gone"); // that process no longer runs
    QTest::addColumn<bool>("proven"); // that process is a game storing
    QTest::addColumn<std::optional<qint64>>("ageMs"); // by the server's clock
    // False in the attempt rows, where unchangedMs stays 0 and the age alone decides.
    QTest::addColumn<bool>("watched");
    QTest::addColumn<qint64>("unchangedMs");
    // Once a change was seen, the server's age no longer condemns the lock; only the unchanged
    // time counts.
    QTest::addColumn<bool>("sawChange");
    QTest::addColumn<bool>("dead");
    QTest::addColumn<bool>("liveHere");
    QTest::addColumn<qint64>("standsMs"); // -1: not judged

    const std::optional<qint64> none;
    // Ten seconds past the stale limit: 40 s where that limit is 30 s. Negated, it serves as a
    // date equally far ahead.
    const qint64 old = lockStaleMs + 10000;
    QTest::newRow("proven here, not refreshed for an hour -> never taken")
            << true << false << true << std::optional<qint64>(3600000) << true
            << qint64(lockStaleMs * 2) << false << false << true << qint64(-1);
    QTest::newRow("gone here, just made -> dead")
            << true << true << false << std::optional<qint64>(0) << true << qint64(0) << false
            << true << false << qint64(-1);
    // With a 30 s limit and an age of 1 s, 29 s remain.
    QTest::newRow("seen unchanged, fresh, watched 1 s -> live, stands until the age condemns it")
            << false << false << false << std::optional<qint64>(1000) << true << qint64(1000)
            << false << false << false << qint64(lockStaleMs - 1000);
    // The age is already past the limit, so only the rest of the watch keeps this lock standing.
    QTest::newRow("seen unchanged, old, watched 1 s -> live until the watch ends")
            << false << false << false << std::optional<qint64>(old) << true << qint64(1000)
            << false << false << false << qint64(lockWatchMs - 1000);
    QTest::newRow("seen unchanged, old, watched past a refresh -> dead")
            << false << false << false << std::optional<qint64>(old) << true << qint64(lockWatchMs)
            << false << true << false << qint64(-1);
    // The same age and watch as the dead row above; sawChange alone turns the verdict, and the
    // full stale time now runs from the last change.
    QTest::newRow("seen changed, old by the server -> live, stands for the watch's rest")
            << false << false << false << std::optional<qint64>(old) << true << qint64(lockWatchMs)
            << true << false << false << qint64(lockStaleMs - lockWatchMs);
    // An age of 0 would leave the whole stale time, yet the unchanged time has used it up by
    // itself.
    QTest::newRow("seen unchanged by this copy for the stale time -> dead whatever the age")
            << false << false << false << std::optional<qint64>(0) << true << qint64(lockStaleMs)
            << true << true << false << qint64(-1);
    // A date 40 s ahead counts like one 40 s behind, otherwise a fast clock would keep a dead lock
    // standing.
    QTest::newRow("clock ahead: dated past the stale time ahead, watched -> dead")
            << false << false << false << std::optional<qint64>(-old) << true << qint64(lockWatchMs)
            << false << true << false << qint64(-1);
    QTest::newRow("clock ahead, just seen -> live for the watch")
            << false << false << false << std::optional<qint64>(-old) << true << qint64(0) << false
            << false << false << qint64(lockWatchMs);
    // Without an age the watch must last the full stale time: 30 s less 29 s leaves 1 s.
    QTest::newRow("times refused, watched 29 s -> live, 1 s left")
            << false << false << false << none << true << qint64(lockStaleMs - 1000) << false
            << false << false << qint64(1000);
    QTest::newRow("times refused, watched 30 s -> dead")
            << false << false << false << none << true << qint64(lockStaleMs) << false << true
            << false << qint64(-1);
    QTest::newRow("an attempt, old -> dead")
            << false << false << false << std::optional<qint64>(old) << false << qint64(0) << false
            << true << false << qint64(-1);
    QTest::newRow("an attempt, fresh -> live")
            << false << false << false << std::optional<qint64>(1000) << false << qint64(0) << false
            << false << false << qint64(-1);
    // Neither an age nor a watch gives evidence against the holder, so the lock counts as live.
    QTest::newRow("an attempt, times refused -> live")
            << false << false << false << none << false << qint64(0) << false << false << false
            << qint64(-1);
    // A pupil may write a lock naming any process here (pid 1, another
    // pupil's game) with no start time or a wrong one: nothing proves it.
    QTest::newRow("named here, unproven, fresh -> live, judged as elsewhere")
            << true << false << false << std::optional<qint64>(1000) << true << qint64(1000)
            << false << false << false << qint64(lockStaleMs - 1000);
    QTest::newRow("named here, unproven, old, watched past a refresh -> dead")
            << true << false << false << std::optional<qint64>(old) << true << qint64(lockWatchMs)
            << false << true << false << qint64(-1);
}

void TestRecordLock::judgement()
{
    // QFETCH finds a column by the variable's name and type, so both must match the addColumn
    // calls.
    QFETCH(bool, here);
    QFETCH(bool, gone);
    QFETCH(bool, proven);
    QFETCH(std::optional<qint64>, ageMs);
    QFETCH(bool, watched);
    QFETCH(qint64, unchangedMs);
    QFETCH(bool, sawChange);
    QFETCH(bool, dead);
    QFETCH(bool, liveHere);
    QFETCH(qint64, standsMs);
    LockSeen seen;
    seen.namesThisComputer = here;
    seen.holderGone = gone;
    seen.holderProven = proven;
    seen.serverAgeMs = ageMs;
    seen.watched = watched;
    seen.unchangedMs = unchangedMs;
    seen.sawChange = sawChange;
    const records::LockJudgement judged = judgeLock(seen);
    QCOMPARE(judged.dead, dead);
    QCOMPARE(judged.liveHere, liveHere);
    // A row with -1 leaves standsMs unchecked, whether its lock is dead or live.
    if (standsMs >= 0)
        QCOMPARE(judged.standsMs, standsMs);
}

// No application object is created, which suffices because judging needs no event loop.
QTEST_APPLESS_MAIN(TestRecordLock)
#include "tst_recordlock.moc"
