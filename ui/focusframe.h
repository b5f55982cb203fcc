// SPDX-FileCopyrightText: 2026 The Quizzolo authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QPointer>
#include <QWidget>

// A ring round the control that has the keyboard, drawn above every
// control of its parent (a control may lie under another: make the frame
// after them, as later children lie above) and outside the
// control's own face, so that the design's colours stay as they are. Two
// bands, the style's focus colour and the text colour drawn on it, so that
// one of them stands out against any colour beneath.
class FocusFrame : public QWidget
{
    Q_OBJECT

public:
    explicit FocusFrame(QWidget *parent);

    // The control to ring, a child of this frame's parent; none hides it.
    void follow(QWidget *control);
    QWidget *followed() const { return m_control; }

    static constexpr int band = 2; // logical pixels, each of the two

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void place();

    QPointer<QWidget> m_control;
};
