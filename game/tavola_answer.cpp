// SPDX-FileCopyrightText: 2026 The Quizzolo authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "game/tavola.h"

#include "core/textnumber.h"
#include "ui/tavolaform.h"

using namespace textnumber;

void Tavola::txtAnswer_KeyPress(qint16 &KeyAscii)
{
    const bool digit = KeyAscii >= '0' && KeyAscii <= '9';
    if (KeyAscii != 8 && KeyAscii != 13 && !digit) {
        KeyAscii = 0;
        return;
    }
    if (KeyAscii != 13)
        return;

    if (answerIsRight(m_form->txtAnswer->text(), product)) {
        correctCount = integerAdd(correctCount, 1);
        m_form->lblMessage->setText(QStringLiteral("Esatto, è incredibile!!!"));
    } else {
        wrongCount = integerAdd(wrongCount, 1);
        m_form->lblMessage->setText(QStringLiteral("Sbagliato!! ")
                                    + numberPattern(product, QStringLiteral("####0")));
        m_form->setBackColor(QColor(0, 0, 0));
        m_form->lblScore1->setText(numberPattern(wrongCount, QStringLiteral("###0")));
    }
    m_form->lblScore->setText(numberPattern(correctCount, QStringLiteral("####0")));
    m_form->lblScore2->setText(
            numberPattern(integerAdd(wrongCount, correctCount), QStringLiteral("####0")));
    m_form->cmdNext->setEnabled(true);
    m_form->cmdNext->setFocus();
}
