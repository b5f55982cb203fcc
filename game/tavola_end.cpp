// SPDX-FileCopyrightText: 2026 The Quizzolo authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "game/tavola.h"

#include "core/textnumber.h"
#include "records/recordstore.h"
#include "ui/tavolaform.h"
#include "ui/toolkit.h"

#include <QCoreApplication>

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

    // Another copy may be storing (thirty pupils at once on a slow disk):
    // the window says for whom it waits, and keeps painting.
    const auto waiting = [this](const QString &holder) {
        if (!m_form)
            return;
        m_form->setWindowTitle(QStringLiteral("Registro il record: aspetto che finisca "
                                              "un'altra copia del gioco (%1)")
                                       .arg(holder));
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    const auto outcome
            = records::storeRecord(m_recordFolder, m_round.correctCount(), m_round.player(),
                                   records::defaultLockWaitMs, waiting);
    if (outcome == records::StoreOutcome::Stored)
        m_toolkit.msgBox(QStringLiteral("Ok ho registrato il tuo record, C A M P I O N E\""));
    m_toolkit.endProgram(0);
}
