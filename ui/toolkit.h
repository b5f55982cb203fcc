// SPDX-FileCopyrightText: 2026 The Quizzolo authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QDate>
#include <QMessageBox>
#include <QString>
#include <functional>
#include <memory>

class Ticker;

// Everything the game takes from outside itself: the boxes that wait for a
// person, the end of the process, chance (the random source) and the
// calendar. One seam for all of them, so a test scripts a whole game: the
// program uses QtToolkit, tests a script.
class Toolkit
{
public:
    virtual ~Toolkit() = default;

    // Modal; returns the pressed button (Escape and closing answer No, or Ok
    // where there is no No). No default button: Qt's choice; no title: the
    // application's. A screen reader says the title as `spokenTitle` where
    // one is given (a date in words, say). The prompt up to its first blank
    // line is what the box says; the whole prompt, when longer, is in its
    // details.
    virtual QMessageBox::StandardButton
    msgBox(const QString &prompt, QMessageBox::StandardButtons buttons = QMessageBox::Ok,
           QMessageBox::Icon icon = QMessageBox::NoIcon,
           QMessageBox::StandardButton defaultButton = QMessageBox::NoButton,
           const QString &title = QString(), const QString &spokenTitle = QString())
            = 0;
    // Modal; the typed text, empty on Cancel.
    virtual QString inputBox(const QString &prompt) = 0;
    // Reports an error nobody handled, in plain words.
    virtual void errorReport(const QString &message) = 0;
    // Stops at once: no further handler runs. (A test double returns.)
    virtual void endProgram(int status = 0) = 0;

    virtual void reseedRandom() = 0;
    virtual float randomFraction() = 0;
    virtual QDate today() = 0;
    // The beat the countdown counts: one a second.
    virtual std::unique_ptr<Ticker> makeTicker() = 0;

    // Work that may wait for the disk, done aside so that the window never
    // waits: `job` runs away from the window's thread, one job after
    // another in the order given; `done` then runs on the window's thread.
    // A script runs both at once, in order.
    virtual void runAside(std::function<void()> job, std::function<void()> done)
    {
        job();
        done();
    }
    // Returns once every job given so far has run (not their `done`).
    virtual void awaitAside() { }
};
