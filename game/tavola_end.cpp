// SPDX-FileCopyrightText: 2026 The Quizzolo authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "game/tavola.h"

#include "core/textnumber.h"
#include "records/recordstore.h"
#include "ui/toolkit.h"

using namespace textnumber;

void Tavola::EndGame()
{
    // Ticks keep coming while the boxes below are open.
    if (m_ending)
        return;
    m_ending = true;

    m_toolkit.msgBox(QStringLiteral("Ciao a presto. Ore ") + QString::number(m_round.secondsLeft()),
                     QMessageBox::Ok, QMessageBox::NoIcon, QMessageBox::NoButton,
                     QStringLiteral("Data ") + shortDate(m_toolkit.today()));

    // The record in play is whatever its file held.
    if (!records::beatsRecord(m_round.correctCount(), m_round.record())) {
        m_toolkit.endProgram(0);
        return;
    }

    const auto outcome
            = records::storeRecord(m_recordFolder, m_round.correctCount(), m_round.player());
    if (outcome == records::StoreOutcome::Stored)
        m_toolkit.msgBox(QStringLiteral("Ok ho registrato il tuo record, C A M P I O N E\""));
    m_toolkit.endProgram(0);
}
