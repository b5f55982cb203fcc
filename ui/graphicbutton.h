// SPDX-FileCopyrightText: 2026 The Quizzolo authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>
#include <QPixmap>

class QPushButton;

// Paints a command button in the graphical style: its caption under a
// picture that follows the button's state (enabled, disabled, pressed), on
// the colour of the button's "backColor" property.
class GraphicButton : public QObject
{
public:
    GraphicButton(QPushButton *button, const QPixmap &picture, const QPixmap &disabled = QPixmap(),
                  const QPixmap &down = QPixmap());

    QPixmap shownPicture() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void paint();

    QPushButton *m_button;
    QPixmap m_picture;
    QPixmap m_disabled;
    QPixmap m_down;
};
