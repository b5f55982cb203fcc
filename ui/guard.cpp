// SPDX-FileCopyrightText: 2026 The Quizzolo authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/guard.h"

#include "core/errors.h"
#include "ui/toolkit.h"

#include <exception>

#include <QCoreApplication>

// Runs `step` and turns whatever it throws into one message, which the toolkit reports before it
// is told to end the program.
bool runGuarded(Toolkit &toolkit, const std::function<void()> &step)
{
    static bool reporting = false;
    // Up only while the report is open, so a step that starts another guarded step still runs it.
    if (reporting)
        return false;
    QString message;
    try {
        step();
        return true;
    } catch (const QuizError &e) {
        message = e.message();
    } catch (const std::exception &e) {
        message = QString::fromLocal8Bit(e.what());
    } catch (...) {
        message = QCoreApplication::translate("Guard", "Errore sconosciuto.");
    }
    reporting = true;
    toolkit.errorReport(message);
    reporting = false;
    toolkit.endProgram(1);
    return false;
}
