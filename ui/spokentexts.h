// SPDX-FileCopyrightText: 2026 The Quizzolo authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

// What a screen reader says of the answer box and of cmdNext, from what the
// game showed: the question as the box's name, what to do (and, when the
// player comes back to the box, the time left and the keys for a new game)
// as its description; the verdict and the three counts at the front of
// cmdNext's name; the time left and the record for the status-bar command.
struct SpokenTexts
{
    QString first;
    QString second;
    QString verdict;
    QString right = QStringLiteral("0");
    QString wrong = QStringLiteral("0");
    QString total = QStringLiteral("0");
    int secondsLeft = -1; // not known yet
    QString record; // as the window shows them
    QString holder;

    // Empty before the first question.
    QString question() const;
    QString answerPurpose(bool withTimeLeft) const;
    // Empty before the first verdict of a question.
    QString verdictAndCounts() const;
    // For the status-bar command.
    QString timeLeft() const;
    QString recordHolder() const;
};
