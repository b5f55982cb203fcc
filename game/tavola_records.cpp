// SPDX-FileCopyrightText: 2026 The Quizzolo authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "game/tavola.h"

#include "records/recordfiles.h"
#include "ui/tavolaform.h"
#include "ui/toolkit.h"

void Tavola::OpenRecordFiles()
{
    // A store that could not be finished yet is the pair in play.
    if (const auto pending = records::recoverPendingStore(m_recordFolder)) {
        m_round.setRecord(pending->record, pending->holder);
        return;
    }
    records::ensureExists(records::recordPath(m_recordFolder));
    records::ensureExists(records::holderPath(m_recordFolder));
    m_round.setRecord(records::readWhole(records::recordPath(m_recordFolder)),
                      records::readWhole(records::holderPath(m_recordFolder)));
}

// Said before the player plays fifteen minutes for a record that cannot be
// kept; the countdown waits while the box is open.
void Tavola::WarnIfStoreWillFail()
{
    const QString problem = records::storeProblem(m_recordFolder);
    if (problem.isEmpty())
        return;
    m_form->stopClock();
    m_toolkit.msgBox(QStringLiteral("Attenzione: il record di questa partita non potrà essere "
                                    "registrato.\n%1.")
                             .arg(problem),
                     QMessageBox::Ok, QMessageBox::Warning);
    if (m_form)
        m_form->startClock();
}
