// SPDX-FileCopyrightText: 2026 The Quizzolo authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/ticker.h"

#include <QObject>
#include <QString>
#include <functional>
#include <memory>

// A colour of the window, each part from 0 to 255.
struct Tint
{
    int red = 0;
    int green = 0;
    int blue = 0;
    bool operator==(const Tint &) const = default;
};

// The rules of one game, apart from any window: the player, the record in
// play, the question and its product, the counts and the countdown. Each
// change is announced with the texts the window shows; nothing here is read
// back from a window. Failing arithmetic throws QuizError.
class Round : public QObject
{
    Q_OBJECT

public:
    // Counts the beats of a one-second timer.
    explicit Round(QObject *parent = nullptr);
    // Counts the beats of `ticker` instead, stopped until the clock starts.
    void useTicker(std::unique_ptr<Ticker> ticker);

    // A new game: no answers counted, none typed; announces the counts.
    void newGame();

    void setPlayer(const QString &name);
    const QString &player() const { return m_player; }

    // The record and its holder as their files (or a pending store) hold
    // them: any text at all.
    void setRecord(const QString &record, const QString &holder);
    const QString &record() const { return m_record; }
    const QString &holder() const { return m_holder; }

    // A factor is the whole part of a fraction in [0, 1) times its span:
    // the first from 1 to 3 (a 0 is drawn again), the second from 0 to 10.
    static constexpr double firstFactorSpan = 4.0;
    static constexpr double secondFactorSpan = 11.0;
    // Draws both factors from the fractions given, first then second, and
    // poses them.
    void drawQuestion(const std::function<double()> &nextFraction);
    // first x second, to be answered; the window takes a tint from both.
    void pose(qint16 first, qint16 second);
    qint16 product() const { return m_product; }

    // What the player has typed so far.
    void setAnswer(const QString &answer);
    // Judges the typed answer against the product and counts it. A wrong
    // answer shows the product and turns the window black. The verdict is
    // announced last, after the counts.
    bool judge();
    qint16 correctCount() const { return m_correctCount; }
    qint16 wrongCount() const { return m_wrongCount; }

    // Fifteen minutes, counted in ticks, announced. The clock borrows from
    // the minutes and the hours; secondsLeft counts down beside it.
    void resetClock();
    // Reset, and the beats come: one tick each, as the game counts them.
    void startClock();
    // While a box waits for the player: no beat comes.
    void pauseClock();
    void resumeClock();
    // The game is over or gone: no beat comes until the clock starts again.
    void stopClock();
    bool clockRunning() const;
    // The clock announced as it stands, as each tick announces it.
    void announceClock();
    // The clock shows 00:00:00: the next tick ends the game.
    bool timeIsUp() const;
    void tick();
    qint16 secondsLeft() const { return m_secondsLeft; }
    QString clockText() const;

Q_SIGNALS:
    void playerChanged(const QString &name);
    void recordChanged(const QString &record, const QString &holder);
    void questionPosed(const QString &first, const QString &second);
    void tintChanged(Tint tint);
    void judged(const QString &verdict);
    void countsChanged(const QString &right, const QString &wrong, const QString &total);
    void clockChanged(const QString &text, qint16 secondsLeft);
    // A second has passed on the running clock: time for a tick.
    void beat();

private:
    void announceCounts();
    QString clockText(const QString &minutesPattern) const;

    QString m_player;
    QString m_answer;
    QString m_record;
    QString m_holder;
    qint16 m_product = 0;
    qint16 m_correctCount = 0;
    qint16 m_wrongCount = 0;
    qint16 m_clockHours = 0;
    qint16 m_clockMinutes = 0;
    float m_clockSeconds = 0.0f; // whole numbers only
    qint16 m_secondsLeft = 0;
    std::unique_ptr<Ticker> m_ticker;
    bool m_paused = false;
};
