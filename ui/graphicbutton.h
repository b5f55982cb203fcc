// SPDX-FileCopyrightText: 2026 The Quizzolo authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QPixmap>
#include <QPushButton>

// A command button in the graphical style: its caption under a picture that
// follows the button's state (enabled, disabled, pressed), on the colour of
// its "backColor" property.
class GraphicButton : public QPushButton
{
    Q_OBJECT

public:
    explicit GraphicButton(QWidget *parent = nullptr);

    // Disabled and pressed pictures are optional: the picture stands in.
    void setPictures(const QPixmap &picture, const QPixmap &disabled = QPixmap(),
                     const QPixmap &down = QPixmap());
    QPixmap shownPicture() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPixmap m_picture;
    QPixmap m_disabled;
    QPixmap m_down;
};
