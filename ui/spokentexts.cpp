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
        purpose += QStringLiteral(". ") + timeLeft()
                + QStringLiteral(" Per una nuova gara, Ctrl+N oppure F10");
    return purpose;
}

QString SpokenTexts::timeLeft() const
{
    if (secondsLeft < 0)
        return QString();
    return QStringLiteral("Restano %1 minuti e %2 secondi.")
            .arg(secondsLeft / 60)
            .arg(secondsLeft % 60);
}

QString SpokenTexts::recordHolder() const
{
    const QString points = record.trimmed();
    const QString name = holder.trimmed();
    if (points.isEmpty())
        return QStringLiteral("Non c'è ancora un record.");
    if (name.isEmpty())
        return QStringLiteral("Il record è di %1 punti.").arg(points);
    return QStringLiteral("Il record è di %1, con %2 punti.").arg(name, points);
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
