// SPDX-FileCopyrightText: 2026 The Quizzolo authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/randomsource.h"
#include "core/round.h"

#include <QTest>
#include <array>

class TestRandomSource : public QObject
{
    Q_OBJECT

private slots:
    void fractionsStayBelowOne();
    void sameClockReadingStillMovesOn();
    void factorDrawsAreEven();
};

void TestRandomSource::fractionsStayBelowOne()
{
    RandomSource random;
    for (int i = 0; i < 100000; ++i) {
        const float f = random.nextFraction();
        QVERIFY(f >= 0.0f);
        QVERIFY(f < 1.0f);
    }
}

// Two questions posed within one reading of the clock must not repeat.
void TestRandomSource::sameClockReadingStillMovesOn()
{
    RandomSource random;
    QList<float> draws;
    for (int i = 0; i < 20; ++i) {
        random.reseed(36000.25);
        draws.append(random.nextFraction());
    }
    std::sort(draws.begin(), draws.end());
    QVERIFY(std::adjacent_find(draws.begin(), draws.end()) == draws.end());
}

// The game's own draw over the random source, reseeded before each question
// as the game does: every second factor comes up about as often, and the
// first is 1, 2 or 3 about as often.
void TestRandomSource::factorDrawsAreEven()
{
    RandomSource random;
    Round round;
    std::array<int, 4> firsts{};
    std::array<int, 11> seconds{};
    QObject::connect(&round, &Round::questionPosed,
                     [&](const QString &first, const QString &second) {
                         ++firsts[size_t(first.toInt())];
                         ++seconds[size_t(second.toInt())];
                     });
    const int draws = 110000;
    for (int i = 0; i < draws; ++i) {
        random.reseed(i / 1000.0);
        round.drawQuestion([&] { return double(random.nextFraction()); });
    }
    QCOMPARE(firsts[0], 0);
    for (size_t f = 1; f < firsts.size(); ++f)
        QVERIFY2(firsts[f] > 34000 && firsts[f] < 39000, qPrintable(QString::number(firsts[f])));
    for (int count : seconds)
        QVERIFY2(count > 9000 && count < 11000, qPrintable(QString::number(count)));
}

QTEST_APPLESS_MAIN(TestRandomSource)
#include "tst_randomsource.moc"
