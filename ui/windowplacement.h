// SPDX-FileCopyrightText: 2026 The Quizzolo authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>
#include <QRect>
#include <functional>

class QWidget;

// Where the window goes when it is not maximised: the design's place for
// its client area on its screen, kept, frame and all, within the screen's
// available area. The window cannot be moved: a restored window that is
// moved, or framed where it does not fit, goes back to its place. (Where
// the platform does not let a program place its window, as on Wayland,
// this does nothing.)
class WindowPlacement : public QObject
{
    Q_OBJECT

public:
    // `menuHeight`: how much the window has above its client area.
    WindowPlacement(QWidget *window, QRect designClientArea, std::function<int()> menuHeight);

    QRect restoredGeometry() const;
    // Starts keeping the window in place (once its controls are built).
    void keep();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void keepInPlace();

    QWidget *m_window;
    QRect m_designClientArea;
    std::function<int()> m_menuHeight;
    bool m_keeping = false;
    int m_moveReverts = 0;
};
