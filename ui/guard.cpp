// SPDX-FileCopyrightText: 2026 The Quizzolo authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/guard.h"

#include "ui/errors.h"
#include "ui/toolkit.h"

#include <exception>

bool runGuarded(Toolkit &toolkit, const std::function<void()> &step)
{
    QString message;
    try {
        step();
        return true;
    } catch (const QuizError &e) {
        message = e.message();
    } catch (const std::exception &e) {
        message = QString::fromLocal8Bit(e.what());
    } catch (...) {
        message = QStringLiteral("Errore sconosciuto.");
    }
    toolkit.errorReport(message);
    toolkit.endProgram(1);
    return false;
}

GuardedApplication::GuardedApplication(int &argc, char **argv, Toolkit &toolkit)
    : QApplication(argc, argv), m_toolkit(toolkit)
{
}

bool GuardedApplication::notify(QObject *receiver, QEvent *event)
{
    bool handled = false;
    runGuarded(m_toolkit, [&] { handled = QApplication::notify(receiver, event); });
    return handled;
}
