// SPDX-FileCopyrightText: 2026 The Quizzolo authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "game/tavola.h"

#include "records/recordfiles.h"
#include "ui/tavolaform.h"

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
