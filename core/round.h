// SPDX-FileCopyrightText: 2026 The Quizzolo authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>
#include <QString>

// A colour of the window, 0 to 255 a part.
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
    using QObject::QObject;

    // A new game's counts; the window shows its design's zeros already.
    void resetCounts();

    void setPlayer(const QString &name);
    const QString &player() const { return m_player; }

    // The record and its holder as their files (or a pending store) hold
    // them: any text at all.
    void setRecord(const QString &record, const QString &holder);
    const QString &record() const { return m_record; }
    const QString &holder() const { return m_holder; }

    // first x second, to be answered; the window takes a tint from both.
    void pose(qint16 first, qint16 second);
    qint16 product() const { return m_product; }

    // Judges a typed answer against the product and counts it. A wrong
    // answer shows the product and turns the window black.
    bool judge(const QString &answer);
    qint16 correctCount() const { return m_correctCount; }
    qint16 wrongCount() const { return m_wrongCount; }

    // Fifteen minutes, counted in ticks. The clock borrows from the minutes
    // and the hours; secondsLeft counts down beside it.
    void startClock();
    // secondsLeft again from the clock, shown as each tick shows it.
    void settleClock();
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

private:
    QString clockText(const QString &minutesPattern) const;

    QString m_player;
    QString m_record;
    QString m_holder;
    qint16 m_product = 0;
    qint16 m_correctCount = 0;
    qint16 m_wrongCount = 0;
    qint16 m_clockHours = 0;
    qint16 m_clockMinutes = 0;
    float m_clockSeconds = 0.0f; // whole numbers only
    qint16 m_secondsLeft = 0;
};
