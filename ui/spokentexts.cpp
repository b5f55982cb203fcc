// SPDX-FileCopyrightText: 2026 The Quizzolo authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/spokentexts.h"

QString SpokenTexts::question() const
{
    if (first.isEmpty())
        return QString();
    return QStringLiteral("Quanto fa %1 per %2?").arg(first, second);
}

QString SpokenTexts::answerPurpose(bool withTimeLeft) const
{
    QString purpose = QStringLiteral("scrivi qui il prodotto e premi Invio");
    if (withTimeLeft && secondsLeft >= 0)
        purpose += QStringLiteral(". Restano %1 minuti e %2 secondi. Per una nuova gara, Ctrl+N "
                                  "oppure F10")
                           .arg(secondsLeft / 60)
                           .arg(secondsLeft % 60);
    return purpose;
}

QString SpokenTexts::verdictAndCounts() const
{
    if (verdict.isEmpty())
        return QString();
    QString spoken = verdict;
    if (spoken.back().isLetterOrNumber())
        spoken += u'.';
    return spoken + QStringLiteral(" Esatte %1, errate %2, totali %3.").arg(right, wrong, total);
}
