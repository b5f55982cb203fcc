// SPDX-FileCopyrightText: 2026 The Quizzolo authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/round.h"
#include "handticker.h"
#include "ui/toolkit.h"

#include <QList>
#include <QQueue>
#include <QStringList>
#include <functional>
#include <optional>

// Scripted stand-in for the modal boxes, the random source and the end of
// the program. Every box is recorded; answers come from queues; a box nobody
// scripted is recorded in `unexpected` for the test to check.
class FakeToolkit : public Toolkit
{
public:
    struct Box
    {
        QString kind; // "msg", "input", "error"
        QString prompt;
        QMessageBox::StandardButtons buttons;
        QString title;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
        QString spokenTitle;
    };

    QList<Box> boxes;
    QQueue<QMessageBox::StandardButton> msgAnswers;
    QQueue<QString> inputAnswers;
    QQueue<float> fractions;
    QStringList unexpected;
    QList<int> endStatuses;
    int reseeds = 0;
    QDate date = QDate(2026, 12, 13);
    HandTicker *ticker = nullptr;
    // Runs while the next box is "open", then is cleared.
    std::function<void()> duringNextBox;
    // Answers a message box in place of the queue when it gives an answer
    // (a real box, answered by real keys, say).
    std::function<std::optional<QMessageBox::StandardButton>(const Box &)> answerOwn;

    QMessageBox::StandardButton msgBox(const QString &prompt, QMessageBox::StandardButtons buttons,
                                       QMessageBox::Icon icon,
                                       QMessageBox::StandardButton defaultButton,
                                       const QString &title, const QString &spokenTitle) override
    {
        boxes.append(
                {QStringLiteral("msg"), prompt, buttons, title, icon, defaultButton, spokenTitle});
        runDuringBox();
        if (answerOwn)
            if (const auto own = answerOwn(boxes.last()))
                return *own;
        if (msgAnswers.isEmpty()) {
            unexpected.append(prompt);
            return QMessageBox::Ok;
        }
        return msgAnswers.dequeue();
    }

    QString inputBox(const QString &prompt) override
    {
        boxes.append({QStringLiteral("input"), prompt, {}, QString(), {}, {}, QString()});
        runDuringBox();
        if (inputAnswers.isEmpty()) {
            unexpected.append(prompt);
            return QString();
        }
        return inputAnswers.dequeue();
    }

    void errorReport(const QString &message) override
    {
        boxes.append({QStringLiteral("error"), message, {}, QString(), {}, {}, QString()});
        runDuringBox();
    }

    void endProgram(int status) override { endStatuses.append(status); }

    void reseedRandom() override { ++reseeds; }

    float randomFraction() override
    {
        if (fractions.isEmpty()) {
            unexpected.append(QStringLiteral("random fraction"));
            return 0.5f;
        }
        return fractions.dequeue();
    }

    QDate today() override { return date; }
    // The game's countdown beats only when the test says.
    std::unique_ptr<Ticker> makeTicker() override
    {
        auto made = std::make_unique<HandTicker>();
        ticker = made.get();
        return made;
    }

    // The start sequence's two boxes: the name, then the greeting's OK.
    void scriptStart(const QString &name)
    {
        inputAnswers.enqueue(name);
        msgAnswers.enqueue(QMessageBox::Ok);
    }

    // A question with the given factors; fractions land mid-bucket.
    void scriptQuestion(int first, int second)
    {
        fractions.enqueue(float((first + 0.5) / Round::firstFactorSpan));
        fractions.enqueue(float((second + 0.5) / Round::secondFactorSpan));
    }

private:
    void runDuringBox()
    {
        if (auto during = std::exchange(duringNextBox, nullptr))
            during();
    }
};
