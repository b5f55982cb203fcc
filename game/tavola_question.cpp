// SPDX-FileCopyrightText: 2026 The Quizzolo authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "game/tavola.h"

#include "core/textnumber.h"
#include "ui/tavolaform.h"
#include "ui/toolkit.h"

using namespace textnumber;

void Tavola::cmdNext_Click()
{
    m_form->txtAnswer->setText(QString());
    m_form->lblMessage->setText(QString());
    m_toolkit.reseedRandom();

    qint16 first = 0;
    while (first == 0)
        first = integerPart(m_toolkit.randomFraction() * 4.0);
    const qint16 second = integerPart(m_toolkit.randomFraction() * 11.0);

    m_form->lblNum1->setText(numberPattern(first, QStringLiteral("#0")));
    m_form->lblNum2->setText(numberPattern(second, QStringLiteral("#0")));
    product = qint16(second * first);
    m_form->cmdNext->setEnabled(false);
    m_form->setBackColor(QColor(20 * first, 20 * second, 50 * first));
    m_form->txtAnswer->setFocus();
}
