// SPDX-FileCopyrightText: 2026 The Quizzolo authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/quietuntilshown.h"

#include <QEvent>
#include <QWidget>

QList<QuietUntilShown *> QuietUntilShown::s_active;
QAccessible::UpdateHandler QuietUntilShown::s_next = nullptr;

QuietUntilShown::QuietUntilShown(QWidget *window) : m_window(window), m_quiet(true)
{
    // The first guard stands in front of the handler; the others join it.
    if (s_active.isEmpty())
        s_next = QAccessible::installUpdateHandler(filterUpdate);
    s_active.append(this);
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
    s_active.removeOne(this);
    if (s_active.isEmpty()) {
        QAccessible::installUpdateHandler(s_next);
        s_next = nullptr;
    }
}

bool QuietUntilShown::holdsBack(const QWidget *widget) const
{
    return (widget == m_window || m_window->isAncestorOf(widget))
            && (widget != m_window || !m_window->isVisible());
}

void QuietUntilShown::filterUpdate(QAccessibleEvent *event)
{
    if (const auto *widget = qobject_cast<QWidget *>(event->object()))
        for (const QuietUntilShown *guard : std::as_const(s_active))
            if (guard->holdsBack(widget))
                return;
    // Through the handler in front of which the guards stand, as if they
    // were not there.
    QAccessible::installUpdateHandler(s_next);
    QAccessible::updateAccessibility(event);
    QAccessible::installUpdateHandler(filterUpdate);
}
