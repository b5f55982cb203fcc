// SPDX-FileCopyrightText: 2026 The Quizzolo authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "game/tavola.h"

#include "core/textnumber.h"
#include "records/recordfiles.h"
#include "ui/tavolaform.h"
#include "ui/toolkit.h"

using namespace textnumber;

void Tavola::EndGame()
{
    // Ticks keep coming while the boxes below are open.
    if (m_ending)
        return;
    m_ending = true;

    m_toolkit.msgBox(QStringLiteral("Ciao a presto. Ore ") + QString::number(secondsLeft),
                     QMessageBox::Ok, QMessageBox::NoIcon, QMessageBox::NoButton,
                     QStringLiteral("Data ") + shortDate(m_toolkit.today()));

    // lblScore shows correctCount; lblpunti whatever the record file holds.
    if (!records::beatsRecord(correctCount, m_form->lblpunti->text())) {
        m_toolkit.endProgram(0);
        return;
    }

    const auto outcome = records::storeRecord(windowsDir, correctCount, m_form->lblnome1->text());
    if (outcome == records::StoreOutcome::Stored)
        m_toolkit.msgBox(QStringLiteral("Ok ho registrato il tuo record, C A M P I O N E\""));
    m_toolkit.endProgram(0);
}
