// SPDX-FileCopyrightText: 2026 The Quizzolo authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/round.h"

#include "core/textnumber.h"

#include <utility>

using namespace textnumber;

// Keeps the score, the question and the countdown of one game and sends out each change as a
// signal. A question is posed, the typed text comes in through setAnswer, and judge compares it
// with the product posed last. The ticker's beat is merely passed on: its receiver has to check
// timeIsUp first and call tick while time remains.
Round::Round(QObject *parent) : QObject(parent)
{
    useTicker(std::make_unique<TimerTicker>());
}

void Round::useTicker(std::unique_ptr<Ticker> ticker)
{
    // The old ticker is destroyed here and its connection goes with it, so beats never come from
    // two at once. The new one must not be null: the clock methods use it unchecked.
    m_ticker = std::move(ticker);
    m_ticker->stop();
    connect(m_ticker.get(), &Ticker::beat, this, &Round::beat);
}

void Round::newGame()
{
    m_correctCount = 0;
    m_wrongCount = 0;
    m_answer.clear();
    announceCounts();
}

void Round::announceCounts()
{
    // A total past 32767 makes integerAdd throw while the arguments are built, so the signal is
    // then not sent.
    Q_EMIT countsChanged(
            numberPattern(m_correctCount, QStringLiteral("####0")),
            numberPattern(m_wrongCount, QStringLiteral("###0")),
            numberPattern(integerAdd(m_wrongCount, m_correctCount), QStringLiteral("####0")));
}

void Round::setPlayer(const QString &name)
{
    m_player = name;
    Q_EMIT playerChanged(name);
}

void Round::setRecord(const QString &record, const QString &holder)
{
    m_record = record;
    m_holder = holder;
    Q_EMIT recordChanged(record, holder);
}

void Round::drawQuestion(const std::function<double()> &nextFraction)
{
    qint16 first = 0;
    // A fraction of 0.2 gives 0.8, hence 0, and is drawn again; 0.6 gives 2.4, hence 2. The loop
    // ends once the source returns 0.25 or more.
    while (first == 0)
        first = integerPart(nextFraction() * firstFactorSpan);
    const qint16 second = integerPart(nextFraction() * secondFactorSpan);
    pose(first, second);
}

void Round::pose(qint16 first, qint16 second)
{
    // Stored before the signals, so a slot that asks for product() gets the new one.
    m_product = qint16(second * first);
    Q_EMIT questionPosed(numberPattern(first, QStringLiteral("#0")),
                         numberPattern(second, QStringLiteral("#0")));
    // 3 x 10 gives 60, 200, 150. A drawn first factor is at least 1, so this also lifts the black
    // of a wrong answer.
    Q_EMIT tintChanged(Tint{20 * first, 20 * second, 50 * first});
}

void Round::setAnswer(const QString &answer)
{
    m_answer = answer;
}

bool Round::judge()
{
    const bool right = answerIsRight(m_answer, m_product);
    if (right)
        m_correctCount = integerAdd(m_correctCount, 1);
    else
        m_wrongCount = integerAdd(m_wrongCount, 1);
    // The verdict first, as on screen: a screen reader hears the changes in
    // this order.
    Q_EMIT judged(
            right ? tr("Esatto, è incredibile!!!")
                  : tr("Sbagliato!! %1").arg(numberPattern(m_product, QStringLiteral("####0"))));
    if (!right)
        Q_EMIT tintChanged(Tint{0, 0, 0});
    announceCounts();
    return right;
}

void Round::resetClock()
{
    m_clockHours = 0;
    m_clockMinutes = 15;
    m_clockSeconds = 0.0f;
    // Must match the fields above (15 x 60 = 900), because tick lowers the two separately.
    m_secondsLeft = roundToInteger(900);
    // "15" has no digit place: the start always reads 15 minutes.
    Q_EMIT clockChanged(clockText(QStringLiteral("15")), m_secondsLeft);
}

void Round::startClock()
{
    m_paused = false;
    m_ticker->start();
    resetClock();
}

void Round::pauseClock()
{
    // A stopped clock is not marked as paused, so a later resumeClock leaves it stopped.
    if (!m_ticker->isActive())
        return;
    m_ticker->stop();
    m_paused = true;
}

// Only a paused clock: a box closing after the game has stopped its clock
// brings no beat back.
void Round::resumeClock()
{
    if (!std::exchange(m_paused, false))
        return;
    m_ticker->start();
}

void Round::stopClock()
{
    m_paused = false;
    m_ticker->stop();
}

bool Round::clockRunning() const
{
    return m_ticker->isActive();
}

void Round::announceClock()
{
    Q_EMIT clockChanged(clockText(), m_secondsLeft);
}

QString Round::clockText() const
{
    return clockText(QStringLiteral("00"));
}

QString Round::clockText(const QString &minutesPattern) const
{
    return numberPattern(m_clockHours, QStringLiteral("00")) + u':'
            + numberPattern(m_clockMinutes, minutesPattern) + u':'
            + numberPattern(m_clockSeconds, QStringLiteral("00"));
}

bool Round::timeIsUp() const
{
    return clockText() == u"00:00:00";
}

void Round::tick()
{
    // The exact comparison works because the seconds hold whole numbers. A borrow sets 60 and the
    // subtraction below takes one off: 15:00 becomes 14:60, then 14:59.
    if (m_clockSeconds == 0.0f) {
        if (m_clockMinutes > 0) {
            m_clockMinutes = integerAdd(m_clockMinutes, -1);
            m_clockSeconds = 60.0f;
        } else if (m_clockMinutes == 0) {
            if (m_clockHours > 0) {
                m_clockHours = integerAdd(m_clockHours, -1);
                m_clockMinutes = 59;
                m_clockSeconds = 60.0f;
            } else {
                m_clockHours = 0;
                m_clockMinutes = 0;
            }
        }
    }
    m_clockSeconds = m_clockSeconds - 1.0f;
    m_secondsLeft = integerAdd(m_secondsLeft, -1);
    Q_EMIT clockChanged(clockText(), m_secondsLeft);
}
