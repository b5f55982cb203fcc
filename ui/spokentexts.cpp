// SPDX-FileCopyrightText: 2026 The Quizzolo authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/spokentexts.h"

QString SpokenTexts::question() const
{
    if (first.isEmpty())
        return QString();
    return QStringLiteral("Quanto fa %1 per %2?").arg(first, second);
}

namespace {

QString timeLeft(int secondsLeft)
{
    return QStringLiteral("Restano %1 minuti e %2 secondi.")
            .arg(secondsLeft / 60)
            .arg(secondsLeft % 60);
}

} // namespace

QString SpokenTexts::answerPurpose(bool withTimeLeft) const
{
    QString purpose = QStringLiteral("scrivi qui il prodotto e premi Invio");
    if (withTimeLeft && secondsLeft >= 0)
        purpose += QStringLiteral(". %1 F2 ripete tempo e record. Per una nuova gara, Ctrl+N "
                                  "oppure F10")
                           .arg(timeLeft(secondsLeft));
    return purpose;
}

QString SpokenTexts::timeAndRecord() const
{
    QString said = secondsLeft >= 0 ? timeLeft(secondsLeft) + u' ' : QString();
    if (record.trimmed().isEmpty())
        return said + QStringLiteral("Non c'è ancora un record.");
    if (holder.trimmed().isEmpty())
        return said + QStringLiteral("Il record è di %1 punti.").arg(record.trimmed());
    return said
            + QStringLiteral("Il record è di %1, con %2 punti.")
                      .arg(holder.trimmed(), record.trimmed());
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
