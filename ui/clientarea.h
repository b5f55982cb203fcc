// SPDX-FileCopyrightText: 2026 The Quizzolo authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QColor>
#include <QPixmap>
#include <QWidget>

// The window's client area: its back colour, and a picture drawn unscaled
// at the top left corner over it.
class ClientArea : public QWidget
{
    Q_OBJECT

public:
    explicit ClientArea(QWidget *parent = nullptr);

    void setBackColor(const QColor &colour);
    QColor backColor() const { return m_backColor; }
    void setPicture(const QPixmap &picture);
    // The picture drawn at this scale, with the controls scaled as one.
    void setPictureScale(qreal scale);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_backColor;
    QPixmap m_picture;
    qreal m_pictureScale = 1.0;
};
