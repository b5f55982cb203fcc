// SPDX-FileCopyrightText: 2026 The Quizzolo authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/clientarea.h"

#include <QPainter>

// Paints one back colour over the whole widget and then a picture from the top left corner; each
// setter stores its value and asks for a repaint, and paintEvent reads them all.
ClientArea::ClientArea(QWidget *parent)
    : QWidget(parent), m_backColor(palette().color(QPalette::Window))
{
}

void ClientArea::setBackColor(const QColor &colour)
{
    m_backColor = colour;
    update();
}

void ClientArea::setPicture(const QPixmap &picture)
{
    m_picture = picture;
    update();
}

void ClientArea::setPictureScale(qreal scale)
{
    m_pictureScale = scale;
    update();
}

void ClientArea::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), m_backColor);
    p.setRenderHint(QPainter::SmoothPixmapTransform, m_pictureScale != 1.0);
    // Scaled after the fill, whose rectangle must cover the widget at any scale.
    p.scale(m_pictureScale, m_pictureScale);
    p.drawPixmap(0, 0, m_picture);
}
