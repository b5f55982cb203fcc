// SPDX-FileCopyrightText: 2026 The Quizzolo authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/answerkeys.h"

#include <QCoreApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>

namespace {

constexpr Qt::KeyboardModifiers commandModifiers
        = Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;

// Whether a key event types a character (and so reaches KeyPress). A key
// held with Ctrl, Alt or Meta types nothing.
bool producesCharacter(const QKeyEvent *event)
{
    if (event->text().isEmpty())
        return false;
    if (event->modifiers() & commandModifiers)
        return false;
    switch (event->key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Delete:
        return false;
    default:
        return true;
    }
}

// The typed character's single-byte code; '?' for one beyond it.
qint16 keyAsciiOf(const QString &text)
{
    const char16_t c = text.isEmpty() ? 0 : text.front().unicode();
    return c < 256 ? qint16(c) : qint16('?');
}

} // namespace

// What KeyPress makes of one typed character: 0 when it drops it.
qint16 AnswerKeys::keyPressOf(const QString &text) const
{
    const qint16 KeyAscii = keyAsciiOf(text);
    return m_handler ? m_handler(KeyAscii) : KeyAscii;
}

bool AnswerKeys::keyPress(QKeyEvent *event)
{
    if (!producesCharacter(event)) {
        if (event->text().isEmpty() || !(event->modifiers() & commandModifiers))
            return false;
        // With Ctrl, Alt or Meta held a key types nothing, but keeps its
        // editing role (Ctrl+A, Ctrl+C, Ctrl+V): the box gets it without text.
        QKeyEvent bare(event->type(), event->key(), event->modifiers(), event->nativeScanCode(),
                       event->nativeVirtualKey(), event->nativeModifiers(), QString(),
                       event->isAutoRepeat(), event->count(), event->device());
        QCoreApplication::sendEvent(m_box, &bare);
        event->setAccepted(bare.isAccepted());
        return true;
    }
    const qint16 typed = keyAsciiOf(event->text());
    const qint16 KeyAscii = keyPressOf(event->text());
    if (KeyAscii == typed && KeyAscii != 0 && KeyAscii != 13)
        return false; // unchanged: the box takes the key itself
    typeIntoBox(KeyAscii);
    return true;
}

// Composed and input-method text is typing too; what is still being
// composed never shows.
bool AnswerKeys::inputMethod(QInputMethodEvent *event)
{
    const QString committed = event->commitString();
    for (QChar c : committed)
        typeIntoBox(keyPressOf(QString(c)));
    return true;
}

// What KeyPress left of a typed character goes into the box: 8 erases, 0
// (dropped) and 13 (Enter, which the box has no use for) do nothing.
void AnswerKeys::typeIntoBox(qint16 KeyAscii)
{
    if (KeyAscii == 8)
        m_box->backspace();
    else if (KeyAscii != 0 && KeyAscii != 13)
        m_box->insert(QString(QChar(char16_t(quint8(KeyAscii)))));
}
