// SPDX-FileCopyrightText: 2026 The Quizzolo authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "bytes.h"
#include "controls.h"
#include "faketoolkit.h"
#include "game/tavola.h"
#include "recordhelpers.h"
#include "ui/tavolaform.h"

#include <QDir>
#include <QStandardPaths>
#include <QTest>

// One game on the real widgets, its boxes and random draws scripted.
struct Game
{
    FakeToolkit tk;
    Tavola tavola{tk};

    TavolaForm *form() const { return tavola.form(); }

    void start(const QString &name, int first = 1, int second = 1)
    {
        tk.scriptStart(name);
        tk.scriptQuestion(first, second);
        tavola.show();
    }

    void answer(const QString &typed)
    {
        QTest::keyClicks(txtAnswer(form()), typed);
        QTest::keyClick(txtAnswer(form()), Qt::Key_Return);
    }

    // Answers right `count` times, each followed by a new 2 x 3 question.
    void scoreRight(int count)
    {
        for (int i = 0; i < count; ++i) {
            answer(QString::number(tavola.round().product()));
            tk.scriptQuestion(2, 3);
            cmdNext(form())->click();
        }
    }

    void ticks(int count)
    {
        for (int i = 0; i < count; ++i)
            tavola.Timer1_Timer();
    }
};
