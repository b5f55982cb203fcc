// SPDX-FileCopyrightText: 2026 The Quizzolo authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "game/tavola.h"

#include "core/textnumber.h"
#include "ui/tavolaform.h"

void Tavola::StartClock()
{
    m_form->startClock();
    m_round.startClock();
}

void Tavola::Timer1_Timer()
{
    if (m_round.timeIsUp()) {
        EndGame();
        return;
    }
    m_round.tick();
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
    m_form->setWindowTitle(textnumber::mediumTime(m_round.secondsLeft() / 86400.0));
}
