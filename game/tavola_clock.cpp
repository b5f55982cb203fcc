// SPDX-FileCopyrightText: 2026 The Quizzolo authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "game/tavola.h"

#include "core/textnumber.h"
#include "ui/tavolaform.h"

#include <QTimer>

using namespace textnumber;

void Tavola::StartClock()
{
    m_form->Timer1->start();
    clockHours = 0;
    clockMinutes = 15;
    clockSeconds = 0.0f;
    secondsLeft = roundToInteger(900);
    // "15" has no digit place: the start always reads 15 minutes.
    m_form->lblconto->setText(clockText(QStringLiteral("15")));
}

void Tavola::ShowClock()
{
    m_form->lblconto->setText(clockText(QStringLiteral("00")));
}

QString Tavola::clockText(const QString &minutesPattern) const
{
    return numberPattern(clockHours, QStringLiteral("00")) + u':'
            + numberPattern(clockMinutes, minutesPattern) + u':'
            + numberPattern(clockSeconds, QStringLiteral("00"));
}

void Tavola::Timer1_Timer()
{
    if (m_form->lblconto->text() == u"00:00:00") {
        EndGame();
        return;
    }
    if (clockSeconds == 0.0f) {
        if (clockMinutes > 0) {
            clockMinutes = integerAdd(clockMinutes, -1);
            clockSeconds = 60.0f;
        } else if (clockMinutes == 0) {
            if (clockHours > 0) {
                clockHours = integerAdd(clockHours, -1);
                clockMinutes = 59;
                clockSeconds = 60.0f;
            } else {
                clockHours = 0;
                clockMinutes = 0;
            }
        }
    }
    clockSeconds = clockSeconds - 1.0f;
    secondsLeft = integerAdd(secondsLeft, -1);
    ShowClock();
}

void Tavola::Form_Resize()
{
    if (m_form->isMinimized())
        ShowTimeInCaption();
    else
        m_form->setWindowTitle(QStringLiteral("Giocare con la tavola pitagorica"));
}

// The seconds left read as a time of day: 899 s shows as 12:14 AM.
void Tavola::ShowTimeInCaption()
{
    m_form->setWindowTitle(mediumTime(secondsLeft / 86400.0));
}
