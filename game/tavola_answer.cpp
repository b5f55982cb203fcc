// SPDX-FileCopyrightText: 2026 The Quizzolo authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "game/tavola.h"

#include "ui/tavolaform.h"

// Filters each key typed into the answer box: digits and backspace pass, Enter judges the answer
// and readies Next, and other keys are zeroed.
void Tavola::txtAnswer_KeyPress(qint16 &KeyAscii)
{
    const bool digit = KeyAscii >= '0' && KeyAscii <= '9';
    if (KeyAscii != 8 && KeyAscii != 13 && !digit) {
        KeyAscii = 0;
        return;
    }
    if (KeyAscii != 13)
        return;

    m_round.judge(m_form->answerText());
    m_form->enableNext(true);
    m_form->focusNext();
}
