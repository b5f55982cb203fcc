// SPDX-FileCopyrightText: 2026 The Quizzolo authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/errors.h"
#include "core/round.h"
#include "handticker.h"

#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;

Q_DECLARE_METATYPE(Tint)

namespace {

// The player types, then presses Enter.
bool judgeTyped(Round &round, const QString &typed)
{
    round.setAnswer(typed);
    return round.judge();
}

} // namespace

// The rules of a game, without a window: what the round decides and the
// texts it announces for the window to show.
class TestRound : public QObject
{
    Q_OBJECT

private slots:
    void drawing_data();
    void drawing();
    void posing_data();
    void posing();
    void judging_data();
    void judging();
    void countsAddUp();
    void countOverflowIsAnError_data();
    void countOverflowIsAnError();
    void countdown_data();
    void countdown();
    void everyTickAnnouncesTheClock();
    void announcingShowsTheClockAsItStands_data();
    void announcingShowsTheClockAsItStands();
    void clockBeatsOnlyWhileRunning_data();
    void clockBeatsOnlyWhileRunning();
    void startingTheClockResetsIt();
    void theGamesClockBeatsEverySecond();
    void playerAndRecordAreKeptAsGiven();
};

void TestRound::drawing_data()
{
    QTest::addColumn<QList<double>>("fractions");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::newRow("0.25, 0 -> 1 x 0") << QList<double>{0.25, 0.0} << u"1"_s << u"0"_s;
    QTest::newRow("0.999, 0.999 -> 3 x 10") << QList<double>{0.999, 0.999} << u"3"_s << u"10"_s;
    QTest::newRow("0.5, 0.5 -> 2 x 5") << QList<double>{0.5, 0.5} << u"2"_s << u"5"_s;
    QTest::newRow("0.1 (a 0), 0.2 (a 0), 0.75, 0.3 -> 3 x 3")
            << QList<double>{0.1, 0.2, 0.75, 0.3} << u"3"_s << u"3"_s;
}

// The first factor is never 0: a 0 is drawn again before the second.
void TestRound::drawing()
{
    QFETCH(QList<double>, fractions);
    QFETCH(QString, first);
    QFETCH(QString, second);
    Round round;
    QSignalSpy posed(&round, &Round::questionPosed);
    qsizetype next = 0;
    round.drawQuestion([&] { return fractions.value(next++, -1.0); });
    QCOMPARE(next, fractions.size());
    QCOMPARE(posed.size(), 1);
    QCOMPARE(posed[0], (QVariantList{first, second}));
    QCOMPARE(round.product(), first.toInt() * second.toInt());
}

void TestRound::posing_data()
{
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("second");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<int>("product");
    QTest::addColumn<Tint>("tint");
    QTest::newRow("1 x 0 -> 0, rgb(20,0,50)")
            << 1 << 0 << QStringList{u"1"_s, u"0"_s} << 0 << Tint{20, 0, 50};
    QTest::newRow("1 x 10 -> 10, rgb(20,200,50)")
            << 1 << 10 << QStringList{u"1"_s, u"10"_s} << 10 << Tint{20, 200, 50};
    QTest::newRow("2 x 7 -> 14, rgb(40,140,100)")
            << 2 << 7 << QStringList{u"2"_s, u"7"_s} << 14 << Tint{40, 140, 100};
    QTest::newRow("3 x 10 -> 30, rgb(60,200,150)")
            << 3 << 10 << QStringList{u"3"_s, u"10"_s} << 30 << Tint{60, 200, 150};
}

void TestRound::posing()
{
    QFETCH(int, first);
    QFETCH(int, second);
    QFETCH(QStringList, shown);
    QFETCH(int, product);
    QFETCH(Tint, tint);
    Round round;
    QSignalSpy question(&round, &Round::questionPosed);
    QSignalSpy tints(&round, &Round::tintChanged);
    // Whoever hears of the question finds its product already in place.
    int productWhenAnnounced = -1;
    connect(&round, &Round::questionPosed, this, [&] { productWhenAnnounced = round.product(); });
    round.pose(qint16(first), qint16(second));
    QCOMPARE(round.product(), product);
    QCOMPARE(productWhenAnnounced, product);
    QCOMPARE(question.size(), 1);
    QCOMPARE(question[0][0].toString(), shown[0]);
    QCOMPARE(question[0][1].toString(), shown[1]);
    QCOMPARE(tints.size(), 1);
    QCOMPARE(tints[0][0].value<Tint>(), tint);
}

void TestRound::judging_data()
{
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("second");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("verdict");
    QTest::addColumn<bool>("right");
    QTest::newRow("3x4, 12 -> right") << 3 << 4 << "12" << u"Esatto, è incredibile!!!"_s << true;
    QTest::newRow("3x4, 21 -> Sbagliato!! 12") << 3 << 4 << "21" << u"Sbagliato!! 12"_s << false;
    QTest::newRow("1x7, 007 -> right") << 1 << 7 << "007" << u"Esatto, è incredibile!!!"_s << true;
    QTest::newRow("2x0, empty -> right") << 2 << 0 << "" << u"Esatto, è incredibile!!!"_s << true;
    QTest::newRow("2x3, empty -> wrong") << 2 << 3 << "" << u"Sbagliato!! 6"_s << false;
    QTest::newRow("2x0, 5 -> Sbagliato!! 0") << 2 << 0 << "5" << u"Sbagliato!! 0"_s << false;
    // Pasted text: no value out of range is an overflow, it is just wrong.
    QTest::newRow("2x3, 9e99 -> wrong, no overflow")
            << 2 << 3 << "9e99" << u"Sbagliato!! 6"_s << false;
    QTest::newRow("2x3, -9e9 -> wrong, no overflow")
            << 2 << 3 << "-9e9" << u"Sbagliato!! 6"_s << false;
    // At the 16-bit edge and beyond, wrong like the rows past it: no
    // overflow, and no wrap-around onto the product.
    QTest::newRow("2x3, 32767 -> wrong") << 2 << 3 << "32767" << u"Sbagliato!! 6"_s << false;
    QTest::newRow("2x3, 32767.5 -> wrong, no overflow")
            << 2 << 3 << "32767.5" << u"Sbagliato!! 6"_s << false;
    QTest::newRow("2x3, 32768 -> wrong, no overflow")
            << 2 << 3 << "32768" << u"Sbagliato!! 6"_s << false;
    QTest::newRow("2x3, 40000 -> wrong, no overflow")
            << 2 << 3 << "40000" << u"Sbagliato!! 6"_s << false;
    QTest::newRow("2x3, 65542 -> wrong, not wrapped to 6")
            << 2 << 3 << "65542" << u"Sbagliato!! 6"_s << false;
    QTest::newRow("2x3, -32768.5 -> wrong, no overflow")
            << 2 << 3 << "-32768.5" << u"Sbagliato!! 6"_s << false;
    QTest::newRow("2x3, 6abc -> 6, right")
            << 2 << 3 << "6abc" << u"Esatto, è incredibile!!!"_s << true;
    QTest::newRow("2x3, abc -> 0, wrong") << 2 << 3 << "abc" << u"Sbagliato!! 6"_s << false;
}

// One answer of a fresh game: its verdict, the black window after a wrong
// one, and the three counts as the window shows them.
void TestRound::judging()
{
    QFETCH(int, first);
    QFETCH(int, second);
    QFETCH(QString, typed);
    QFETCH(QString, verdict);
    QFETCH(bool, right);
    Round round;
    round.pose(qint16(first), qint16(second));
    QSignalSpy verdicts(&round, &Round::judged);
    QSignalSpy tints(&round, &Round::tintChanged);
    QSignalSpy counts(&round, &Round::countsChanged);

    // The verdict, the black window, then the counts: the order a screen
    // reader hears them in.
    QStringList order;
    connect(&round, &Round::countsChanged, this, [&] { order << u"counts"_s; });
    connect(&round, &Round::judged, this, [&] { order << u"verdict"_s; });
    connect(&round, &Round::tintChanged, this, [&] { order << u"black"_s; });
    QCOMPARE(judgeTyped(round, typed), right);
    const QStringList expected = right ? QStringList{u"verdict"_s, u"counts"_s}
                                       : QStringList{u"verdict"_s, u"black"_s, u"counts"_s};
    QCOMPARE(order, expected);
    QCOMPARE(verdicts.size(), 1);
    QCOMPARE(verdicts[0][0].toString(), verdict);
    QCOMPARE(tints.size(), right ? 0 : 1);
    if (!right)
        QCOMPARE(tints[0][0].value<Tint>(), (Tint{0, 0, 0}));
    QCOMPARE(counts.size(), 1);
    QCOMPARE(counts[0], (QVariantList{right ? u"1"_s : u"0"_s, right ? u"0"_s : u"1"_s, u"1"_s}));
    QCOMPARE(round.correctCount(), right ? 1 : 0);
    QCOMPARE(round.wrongCount(), right ? 0 : 1);
}

void TestRound::countsAddUp()
{
    Round round;
    QSignalSpy counts(&round, &Round::countsChanged);
    const QList<bool> rightOrWrong{true, false, false, true, true, false, true};
    int rights = 0;
    int wrongs = 0;
    for (bool right : rightOrWrong) {
        round.pose(2, 3);
        judgeTyped(round, right ? u"6"_s : u"7"_s);
        (right ? rights : wrongs) += 1;
        QCOMPARE(counts.last(),
                 (QVariantList{QString::number(rights), QString::number(wrongs),
                               QString::number(rights + wrongs)}));
    }
    QCOMPARE(counts.last(), (QVariantList{u"4"_s, u"3"_s, u"7"_s}));
    // A new game counts from zero again.
    round.newGame();
    QCOMPARE(counts.last(), (QVariantList{u"0"_s, u"0"_s, u"0"_s}));
    judgeTyped(round, u"6"_s);
    QCOMPARE(counts.last(), (QVariantList{u"1"_s, u"0"_s, u"1"_s}));
}

void TestRound::countOverflowIsAnError_data()
{
    QTest::addColumn<QString>("next"); // typed after 32767 right answers to 1 x 1
    QTest::newRow("32767 right, one more right -> overflow") << u"1"_s;
    QTest::newRow("32767 right, one wrong -> the total overflows") << u"2"_s;
}

// The counts are 16-bit Integers: the answer after 32767 is an overflow
// error, whatever the verdict.
void TestRound::countOverflowIsAnError()
{
    QFETCH(QString, next);
    Round round;
    round.pose(1, 1);
    for (int i = 0; i < 32767; ++i)
        judgeTyped(round, u"1"_s);
    QCOMPARE(round.correctCount(), 32767);
    QVERIFY_THROWS_EXCEPTION(QuizError, judgeTyped(round, next));
}

void TestRound::countdown_data()
{
    QTest::addColumn<int>("ticks");
    QTest::addColumn<QString>("clock");
    QTest::addColumn<int>("secondsLeft");
    QTest::addColumn<bool>("timeUp");
    QTest::newRow("0 -> 00:15:00, 900") << 0 << "00:15:00" << 900 << false;
    QTest::newRow("1 -> 00:14:59, 899") << 1 << "00:14:59" << 899 << false;
    QTest::newRow("60 -> 00:14:00, 840") << 60 << "00:14:00" << 840 << false;
    QTest::newRow("61 -> 00:13:59, 839") << 61 << "00:13:59" << 839 << false;
    QTest::newRow("840 -> 00:01:00, 60") << 840 << "00:01:00" << 60 << false;
    QTest::newRow("841 -> 00:00:59, 59") << 841 << "00:00:59" << 59 << false;
    QTest::newRow("899 -> 00:00:01, 1") << 899 << "00:00:01" << 1 << false;
    QTest::newRow("900 -> 00:00:00, 0, time up") << 900 << "00:00:00" << 0 << true;
}

void TestRound::countdown()
{
    QFETCH(int, ticks);
    QFETCH(QString, clock);
    QFETCH(int, secondsLeft);
    QFETCH(bool, timeUp);
    Round round;
    round.resetClock();
    for (int i = 0; i < ticks; ++i) {
        QVERIFY(!round.timeIsUp());
        round.tick();
    }
    QCOMPARE(round.clockText(), clock);
    QCOMPARE(round.secondsLeft(), secondsLeft);
    QCOMPARE(round.timeIsUp(), timeUp);
}

// The clock text and the seconds left travel together, and agree.
void TestRound::everyTickAnnouncesTheClock()
{
    Round round;
    round.resetClock();
    QSignalSpy clock(&round, &Round::clockChanged);
    for (int tick = 1; tick <= 900; ++tick) {
        round.tick();
        QCOMPARE(clock.size(), tick);
        const QStringList parts = clock.last()[0].toString().split(u':');
        QCOMPARE(parts.size(), 3);
        const int shown = parts[0].toInt() * 3600 + parts[1].toInt() * 60 + parts[2].toInt();
        QCOMPARE(shown, 900 - tick);
        QCOMPARE(clock.last()[1].toInt(), shown);
    }
}

// The start's last refresh shows the clock as it stands: after a tick (a
// box shown between the start and the refresh, say) it moves nothing back.
void TestRound::announcingShowsTheClockAsItStands_data()
{
    QTest::addColumn<int>("ticks");
    QTest::addColumn<QVariantList>("announced");
    QTest::newRow("no tick -> 00:15:00, 900") << 0 << QVariantList{u"00:15:00"_s, 900};
    QTest::newRow("3 ticks -> 00:14:57, 897") << 3 << QVariantList{u"00:14:57"_s, 897};
    QTest::newRow("61 ticks -> 00:13:59, 839") << 61 << QVariantList{u"00:13:59"_s, 839};
}

void TestRound::announcingShowsTheClockAsItStands()
{
    QFETCH(int, ticks);
    QFETCH(QVariantList, announced);
    Round round;
    round.resetClock();
    for (int i = 0; i < ticks; ++i)
        round.tick();
    QSignalSpy clock(&round, &Round::clockChanged);
    round.announceClock();
    QCOMPARE(clock.size(), 1);
    QCOMPARE(clock[0], announced);
    QCOMPARE(round.secondsLeft(), announced[1].toInt());
}

// The clock the game counts beats only while it runs: never during the
// name box, a paused box, or after the game has stopped it; a start
// begins again at fifteen minutes.
void TestRound::clockBeatsOnlyWhileRunning_data()
{
    QTest::addColumn<QString>("steps");
    QTest::addColumn<int>("beats");
    QTest::addColumn<bool>("running");
    // s start, p pause, r resume, x stop, b a beat of the timer
    QTest::newRow("before any start -> none") << u"bb"_s << 0 << false;
    QTest::newRow("started -> each") << u"sbbb"_s << 3 << true;
    QTest::newRow("paused -> none until resumed") << u"sbpbbrb"_s << 2 << true;
    QTest::newRow("stopped -> none") << u"sbxbb"_s << 1 << false;
    QTest::newRow("stopped while paused, resumed -> none") << u"spxrbb"_s << 0 << false;
    QTest::newRow("resumed without a pause -> none") << u"rbb"_s << 0 << false;
    QTest::newRow("started again -> counts again") << u"sbxsb"_s << 2 << true;
}

void TestRound::clockBeatsOnlyWhileRunning()
{
    QFETCH(QString, steps);
    QFETCH(int, beats);
    QFETCH(bool, running);
    Round round;
    auto hand = std::make_unique<HandTicker>();
    HandTicker *ticker = hand.get();
    ticker->start(); // the round stops a ticker it is given
    round.useTicker(std::move(hand));
    QSignalSpy beat(&round, &Round::beat);
    for (const QChar step : steps) {
        switch (step.unicode()) {
        case 's':
            round.startClock();
            break;
        case 'p':
            round.pauseClock();
            break;
        case 'r':
            round.resumeClock();
            break;
        case 'x':
            round.stopClock();
            break;
        case 'b':
            ticker->beatOnce();
            break;
        }
    }
    QCOMPARE(beat.size(), beats);
    QCOMPARE(round.clockRunning(), running);
}

void TestRound::startingTheClockResetsIt()
{
    Round round;
    round.useTicker(std::make_unique<HandTicker>());
    round.startClock();
    for (int i = 0; i < 100; ++i)
        round.tick();
    QSignalSpy clock(&round, &Round::clockChanged);
    round.startClock();
    QCOMPARE(clock.size(), 1);
    QCOMPARE(clock[0], (QVariantList{u"00:15:00"_s, 900}));
    QCOMPARE(round.clockText(), u"00:15:00");
}

// The game's own clock: a timer of one second, stopped until the clock
// starts.
void TestRound::theGamesClockBeatsEverySecond()
{
    TimerTicker ticker;
    QCOMPARE(ticker.interval(), 1000);
    QVERIFY(!ticker.isActive());
    Round round;
    QVERIFY(!round.clockRunning());
    round.startClock();
    QVERIFY(round.clockRunning());
}

// The name and the record are texts as typed and as their files hold them.
void TestRound::playerAndRecordAreKeptAsGiven()
{
    Round round;
    QSignalSpy player(&round, &Round::playerChanged);
    QSignalSpy record(&round, &Round::recordChanged);
    round.setPlayer(u" Ugo "_s);
    round.setRecord(u"12 punti\r\n"_s, u"Zeno\r\n"_s);
    QCOMPARE(round.player(), u" Ugo ");
    QCOMPARE(round.record(), u"12 punti\r\n");
    QCOMPARE(round.holder(), u"Zeno\r\n");
    QCOMPARE(player[0][0].toString(), u" Ugo ");
    QCOMPARE(record[0], (QVariantList{u"12 punti\r\n"_s, u"Zeno\r\n"_s}));
}

QTEST_GUILESS_MAIN(TestRound)
#include "tst_round.moc"
