// SPDX-FileCopyrightText: 2026 The Quizzolo authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/quietuntilshown.h"

#include <QEvent>
#include <QWidget>

QuietUntilShown *QuietUntilShown::s_active = nullptr;
QAccessible::UpdateHandler QuietUntilShown::s_next = nullptr;

QuietUntilShown::QuietUntilShown(QWidget *window) : m_window(window)
{
    // One window is built at a time; a second guard meanwhile stays idle.
    if (s_active)
        return;
    s_active = this;
    m_quiet = true;
    s_next = QAccessible::installUpdateHandler(filterUpdate);
    window->installEventFilter(this);
}

QuietUntilShown::~QuietUntilShown()
{
    speakAgain();
}

bool QuietUntilShown::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_window && event->type() == QEvent::Show)
        speakAgain();
    return QObject::eventFilter(watched, event);
}

void QuietUntilShown::speakAgain()
{
    if (!m_quiet)
        return;
    m_quiet = false;
    m_window->removeEventFilter(this);
    QAccessible::installUpdateHandler(s_next);
    s_active = nullptr;
    s_next = nullptr;
}

void QuietUntilShown::filterUpdate(QAccessibleEvent *event)
{
    const QWidget *building = s_active ? s_active->m_window : nullptr;
    auto *widget = qobject_cast<QWidget *>(event->object());
    if (building && widget && (widget == building || building->isAncestorOf(widget))
        && (widget != building || !building->isVisible()))
        return;
    // Through the handler in front of which this one stands, as if this
    // were not there.
    QAccessible::installUpdateHandler(s_next);
    QAccessible::updateAccessibility(event);
    QAccessible::installUpdateHandler(filterUpdate);
}
