// SPDX-FileCopyrightText: 2026 The Quizzolo authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/randomsource.h"

#include <QTest>
#include <array>

// Checks the random source: fractions lie in [0, 1), reseeding with an unchanged clock value still
// gives new draws, and factors from 0 to 10 come out evenly. Each test builds its own source, so
// no sequence carries over between them.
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

void TestRandomSource::factorDrawsAreEven()
{
    RandomSource random;
    std::array<int, 11> counts{};
    const int draws = 110000;
    for (int i = 0; i < draws; ++i) {
        random.reseed(i / 1000.0);
        // A fraction below 1 times 11 truncates to an index from 0 to 10, inside the array; an
        // even spread puts 110000 / 11 = 10000 draws in each.
        ++counts[int(random.nextFraction() * 11.0f)];
    }
    for (int count : counts)
        QVERIFY2(count > 9000 && count < 11000, qPrintable(QString::number(count)));
}

QTEST_APPLESS_MAIN(TestRandomSource)
#include "tst_randomsource.moc"
