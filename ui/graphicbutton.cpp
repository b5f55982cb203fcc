// SPDX-FileCopyrightText: 2026 The Quizzolo authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/graphicbutton.h"

#include <QEvent>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <qdrawutil.h>

GraphicButton::GraphicButton(QPushButton *button, const QPixmap &picture, const QPixmap &disabled,
                             const QPixmap &down)
    : QObject(button), m_button(button), m_picture(picture), m_disabled(disabled), m_down(down)
{
    button->installEventFilter(this);
}

QPixmap GraphicButton::shownPicture() const
{
    if (!m_button->isEnabled() && !m_disabled.isNull())
        return m_disabled;
    if (m_button->isDown() && !m_down.isNull())
        return m_down;
    return m_picture;
}

bool GraphicButton::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_button && event->type() == QEvent::Paint) {
        paint();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

void GraphicButton::paint()
{
    QPainter p(m_button);
    const QRect r = m_button->rect();
    const bool down = m_button->isDown();
    const int shift = down ? 1 : 0;

    p.fillRect(r, m_button->property("backColor").value<QColor>());
    qDrawShadePanel(&p, r, m_button->palette(), down, 2);

    const QPixmap picture = shownPicture();
    const QPoint at((r.width() - picture.width()) / 2 + shift, 6 + shift);
    p.drawPixmap(at, picture);

    const QRect textRect(4 + shift, at.y() + picture.height() + 2, r.width() - 8,
                         r.height() - at.y() - picture.height() - 4);
    p.setFont(m_button->font());
    p.setPen(m_button->palette().color(
            m_button->isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
    p.drawText(textRect, Qt::AlignHCenter | Qt::AlignTop | Qt::TextShowMnemonic, m_button->text());

    if (m_button->hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(m_button);
        focus.rect = r.adjusted(4, 4, -4, -4);
        m_button->style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &p, m_button);
    }
}
