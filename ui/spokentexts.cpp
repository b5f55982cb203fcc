// SPDX-FileCopyrightText: 2026 The Quizzolo authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/spokentexts.h"

#include <QCoreApplication>
#include <QTranslator>

namespace {

// The game's texts are written in Italian; its Italian catalogue adds what
// a source text cannot say alone: the singular of "%n minuti", "%n punti".
void installGameTexts()
{
    auto *catalogue = new QTranslator(QCoreApplication::instance());
    if (catalogue->load(QStringLiteral(":/i18n/quizzolo_it.qm")))
        QCoreApplication::installTranslator(catalogue);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(installGameTexts)

QString SpokenTexts::question() const
{
    if (first.isEmpty())
        return QString();
    return QCoreApplication::translate("SpokenTexts", "Quanto fa %1 per %2?").arg(first, second);
}

QString SpokenTexts::answerPurpose(bool withTimeLeft) const
{
    if (withTimeLeft && secondsLeft >= 0)
        return QCoreApplication::translate("SpokenTexts",
                                           "scrivi qui il prodotto e premi Invio. %1 Per una nuova "
                                           "gara, Ctrl+N oppure F10")
                .arg(timeLeft());
    return QCoreApplication::translate("SpokenTexts", "scrivi qui il prodotto e premi Invio");
}

QString SpokenTexts::timeLeft() const
{
    if (secondsLeft < 0)
        return QString();
    const int wholeMinutes = secondsLeft / 60;
    const int restSeconds = secondsLeft % 60;
    const QString minutes
            = QCoreApplication::translate("SpokenTexts", "%n minuti", "", wholeMinutes);
    const QString seconds
            = QCoreApplication::translate("SpokenTexts", "%n secondi", "", restSeconds);
    return QCoreApplication::translate("SpokenTexts", "Restano %1 e %2.").arg(minutes, seconds);
}

namespace {

// The record's points with the plural form of their number ("1 punto");
// a record file that holds no plain number is said as it is.
QString pointsSaid(const QString &points)
{
    bool whole = false;
    const int number = points.toInt(&whole);
    if (whole && QString::number(number) == points)
        return QCoreApplication::translate("SpokenTexts", "%n punti", "", number);
    return QCoreApplication::translate("SpokenTexts", "%1 punti").arg(points);
}

} // namespace

QString SpokenTexts::recordHolder() const
{
    const QString points = record.trimmed();
    const QString name = holder.trimmed();
    if (points.isEmpty())
        return QCoreApplication::translate("SpokenTexts", "Non c'è ancora un record.");
    if (name.isEmpty())
        return QCoreApplication::translate("SpokenTexts", "Il record è di %1.")
                .arg(pointsSaid(points));
    return QCoreApplication::translate("SpokenTexts", "Il record è di %1, con %2.")
            .arg(name, pointsSaid(points));
}

QString SpokenTexts::verdictAndCounts() const
{
    if (verdict.isEmpty())
        return QString();
    // The verdict ends a sentence: "Sbagliato!! 6." as "Esatto, è incredibile!!!".
    const QString sentence = verdict.back().isLetterOrNumber() ? verdict + u'.' : verdict;
    return QCoreApplication::translate("SpokenTexts", "%1 Esatte %2, errate %3, totali %4.")
            .arg(sentence, right, wrong, total);
}
