// SPDX-FileCopyrightText: 2026 The Quizzolo authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QApplication>
#include <functional>

class Toolkit;

// Runs `step`; an error that escapes it is reported and ends the program
// with status 1. Returns false when an error was caught.
bool runGuarded(Toolkit &toolkit, const std::function<void()> &step);

// The program's error boundary: every event handler runs guarded.
class GuardedApplication : public QApplication
{
public:
    GuardedApplication(int &argc, char **argv, Toolkit &toolkit);
    bool notify(QObject *receiver, QEvent *event) override;

private:
    Toolkit &m_toolkit;
};
