// SPDX-FileCopyrightText: 2026 The Quizzolo authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "game/tavola.h"

#include "records/recordfiles.h"
#include "ui/tavolaform.h"
#include "ui/toolkit.h"

#include <QTimer>

QString Tavola::GetSystemDir()
{
    return records::dataDirectory();
}

QString Tavola::Leggifiletxt(const QString &nomefile)
{
    return records::readWhole(nomefile);
}

void Tavola::OpenRecordFiles()
{
    // A store that could not be finished yet is the pair in play.
    if (const auto pending = records::recoverPendingStore(windowsDir)) {
        m_form->lblpunti->setText(pending->record);
        m_form->lblnome->setText(pending->holder);
        return;
    }
    records::ensureExists(records::recordPath(windowsDir));
    records::ensureExists(records::holderPath(windowsDir));
    m_form->lblpunti->setText(Leggifiletxt(records::recordPath(windowsDir)));
    m_form->lblnome->setText(Leggifiletxt(records::holderPath(windowsDir)));
}

// Said before the player plays fifteen minutes for a record that cannot be
// kept; the countdown waits while the box is open.
void Tavola::WarnIfStoreWillFail()
{
    const QString problem = records::storeProblem(windowsDir);
    if (problem.isEmpty())
        return;
    const bool running = m_form->Timer1->isActive();
    m_form->Timer1->stop();
    m_toolkit.msgBox(QStringLiteral("Attenzione: il record di questa partita non potrà essere "
                                    "registrato.\n%1.")
                             .arg(problem),
                     QMessageBox::Ok, QMessageBox::Warning);
    if (running && m_form)
        m_form->Timer1->start();
}
