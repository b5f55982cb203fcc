// SPDX-FileCopyrightText: 2026 The Quizzolo authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/windowplacement.h"

#include <QEvent>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <utility>

WindowPlacement::WindowPlacement(QWidget *window, QRect designClientArea,
                                 std::function<int()> menuHeight)
    : QObject(window), m_window(window), m_designClientArea(designClientArea),
      m_menuHeight(std::move(menuHeight))
{
    window->installEventFilter(this);
}

void WindowPlacement::keep()
{
    m_keeping = true;
}

// The window's own geometry (menu bar included, frame excluded).
QRect WindowPlacement::restoredGeometry() const
{
    const int menuHeight = m_keeping && m_menuHeight ? m_menuHeight() : 0;
    const QScreen *on = m_window->screen();
    QRect place = m_designClientArea.adjusted(0, -menuHeight, 0, 0);
    if (!on)
        return place;
    place.translate(on->geometry().topLeft());
    // The frame is known once the window manager has framed the window;
    // until then, room for a usual title bar and border.
    const QRect frame = m_window->frameGeometry();
    const QRect inner = m_window->geometry();
    const QMargins border = frame != inner
            ? QMargins(inner.left() - frame.left(), inner.top() - frame.top(),
                       frame.right() - inner.right(), frame.bottom() - inner.bottom())
            : QMargins(8, 32, 8, 8);
    const QRect room = on->availableGeometry().marginsRemoved(border);
    place.setSize(place.size().boundedTo(room.size()));
    place.moveLeft(std::clamp(place.left(), room.left(), room.right() + 1 - place.width()));
    place.moveTop(std::clamp(place.top(), room.top(), room.bottom() + 1 - place.height()));
    return place;
}

// A move, and the showing, when the window first gets its frame (which
// may not fit the screen).
bool WindowPlacement::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_window && (event->type() == QEvent::Move || event->type() == QEvent::Show))
        keepInPlace();
    return QObject::eventFilter(watched, event);
}

void WindowPlacement::keepInPlace()
{
    const QRect place = restoredGeometry();
    const QRect now = m_window->geometry();
    const bool inPlace
            = now.topLeft() == place.topLeft() && now.size().boundedTo(place.size()) == now.size();
    if (!m_keeping || inPlace || m_window->windowState() != Qt::WindowNoState) {
        m_moveReverts = 0;
        return;
    }
    if (m_window->isVisible() && m_moveReverts++ < 3) {
        QTimer::singleShot(0, this, [this] {
            if (m_window->windowState() == Qt::WindowNoState) {
                const QRect place = restoredGeometry();
                m_window->setGeometry(
                        QRect(place.topLeft(), m_window->size().boundedTo(place.size())));
            }
        });
    }
}
