// SPDX-FileCopyrightText: 2026 The Quizzolo authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <functional>

class QInputMethodEvent;
class QKeyEvent;
class QLineEdit;

// The answer box's typing rule: every character typed, composed or
// committed by an input method goes to the KeyPress handler first, which
// gives back what to type: the character, 8 to erase, 0 to drop it. Other
// keys (arrows, Delete, Home, End, shortcuts) keep their editing roles.
class AnswerKeys
{
public:
    using KeyPress = std::function<qint16(qint16 KeyAscii)>;

    explicit AnswerKeys(QLineEdit *box) : m_box(box) { }
    void setHandler(KeyPress handler) { m_handler = std::move(handler); }

    // True when the event is dealt with and the box must not see it.
    bool keyPress(QKeyEvent *event);
    bool inputMethod(QInputMethodEvent *event);

private:
    qint16 keyPressOf(const QString &text) const;
    void typeIntoBox(qint16 KeyAscii);

    QLineEdit *m_box;
    KeyPress m_handler;
};
