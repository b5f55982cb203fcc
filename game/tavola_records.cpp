// SPDX-FileCopyrightText: 2026 The Quizzolo authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "game/tavola.h"

#include "records/recordstore.h"
#include "ui/tavolaform.h"
#include "ui/toolkit.h"

void Tavola::OpenRecordFiles()
{
    const records::Opening opening = records::openRecord(m_recordFolder);
    m_round.setRecord(opening.pair.record, opening.pair.holder);
    WarnIfStoreWillFail(opening.warning);
}

// Said before the player plays fifteen minutes for a record that cannot be
// kept; the countdown waits while the box is open.
void Tavola::WarnIfStoreWillFail(const QString &problem)
{
    if (problem.isEmpty())
        return;
    m_form->stopClock();
    m_toolkit.msgBox(QStringLiteral("Attenzione: il record di questa partita non potrà essere "
                                    "registrato.\n%1.\nPremi OK per giocare lo stesso; "
                                    "l'insegnante può sistemare la cartella del record.")
                             .arg(problem),
                     QMessageBox::Ok, QMessageBox::Warning);
    if (m_form)
        m_form->startClock();
}
