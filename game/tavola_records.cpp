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

QString Tavola::RecordFilePath() const
{
    return windowsDir + records::recordFileName;
}

QString Tavola::HolderFilePath() const
{
    return windowsDir + records::holderFileName;
}

void Tavola::OpenRecordFiles()
{
    records::recoverPendingStore(windowsDir);
    records::ensureExists(RecordFilePath());
    records::ensureExists(HolderFilePath());
    m_form->lblpunti->setText(Leggifiletxt(RecordFilePath()));
    m_form->lblnome->setText(Leggifiletxt(HolderFilePath()));
}
