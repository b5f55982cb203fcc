// SPDX-FileCopyrightText: 2026 The Quizzolo authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/clientarea.h"

#include <QPainter>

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

void ClientArea::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), m_backColor);
    p.drawPixmap(0, 0, m_picture);
}
