// SPDX-FileCopyrightText: 2026 The Quizzolo authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "game/tavola.h"

#include "core/textnumber.h"
#include "ui/tavolaform.h"
#include "ui/toolkit.h"

using textnumber::integerPart;

// Poses a question, redrawing while the first factor is 0: a fraction of 0.2 gives 0, 0.9 gives 3.
// Next stays disabled until an answer is judged.
void Tavola::cmdNext_Click()
{
    m_form->clearAnswer();
    m_toolkit.reseedRandom();

    qint16 first = 0;
    while (first == 0)
        first = integerPart(m_toolkit.randomFraction() * 4.0);
    const qint16 second = integerPart(m_toolkit.randomFraction() * 11.0);

    m_round.pose(first, second);
    m_form->enableNext(false);
    m_form->focusAnswer();
}
