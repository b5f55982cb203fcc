// SPDX-FileCopyrightText: 2026 The Quizzolo authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/graphicbutton.h"

#include <QEvent>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <qdrawutil.h>

// Paints a push button by hand: back colour, bevel, a picture centred near the top, the text below
// it and a focus rectangle. The button's state picks the picture in shownPicture and, while it is
// held down, shifts picture and text by one pixel.
GraphicButton::GraphicButton(QWidget *parent) : QPushButton(parent) { }

void GraphicButton::setPictures(const QPixmap &picture, const QPixmap &disabled,
                                const QPixmap &down)
{
    m_picture = picture;
    m_disabled = disabled;
    m_down = down;
    update();
}

QPixmap GraphicButton::shownPicture() const
{
    // Disabled is asked before down, and a state without a picture of its own falls back to the
    // normal one.
    if (!isEnabled() && !m_disabled.isNull())
        return m_disabled;
    if (isDown() && !m_down.isNull())
        return m_down;
    return m_picture;
}

void GraphicButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const QRect r = rect();
    const bool down = isDown();
    const int shift = down ? 1 : 0;

    p.fillRect(r, property("backColor").value<QColor>());
    // Given no fill brush, this draws only the two pixel edge and leaves the back colour showing.
    qDrawShadePanel(&p, r, palette(), down, 2);

    // Laid out in logical pixels: a sharper picture has more device pixels,
    // not a bigger place.
    const QPixmap picture = shownPicture();
    const QSize logical = picture.deviceIndependentSize().toSize();
    const QPoint at((r.width() - logical.width()) / 2 + shift, 6 + shift);
    p.drawPixmap(at, picture);

    // In a button 70 high, a picture 32 high at y = 6 puts the text at 40 with a height of 28,
    // ending at 68, just above the bevel. Held down, the top moves to 41 and the height drops to
    // 27, so the end stays.
    const QRect textRect(4 + shift, at.y() + logical.height() + 2, r.width() - 8,
                         r.height() - at.y() - logical.height() - 4);
    p.setFont(font());
    p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled,
                             QPalette::ButtonText));
    p.drawText(textRect, Qt::AlignHCenter | Qt::AlignTop | Qt::TextShowMnemonic, text());

    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = r.adjusted(4, 4, -4, -4);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &p, this);
    }
}
