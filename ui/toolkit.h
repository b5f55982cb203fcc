// SPDX-FileCopyrightText: 2026 The Quizzolo authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QDate>
#include <QString>

// Message box button sets and answer codes, with their Windows values.
namespace msgbox {
constexpr int MB_OK = 0;
constexpr int MB_YESNO = 4;
constexpr int MB_ICONQUESTION = 32;
constexpr int MB_DEFBUTTON2 = 256;
constexpr int IDOK = 1;
constexpr int IDYES = 6;
constexpr int IDNO = 7;
} // namespace msgbox

// Everything that waits for a person or leaves the process. The program uses
// QtToolkit; tests script it.
class Toolkit
{
public:
    virtual ~Toolkit() = default;

    // Modal; returns the pressed button's code. No title: the application's.
    virtual int msgBox(const QString &prompt, int buttons = msgbox::MB_OK,
                       const QString &title = QString())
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
};
