// SPDX-FileCopyrightText: 2026 The Quizzolo authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <functional>

class ClientArea;
class QKeyEvent;
class QMainWindow;
class QScrollArea;
class QWidget;

// The client area at the design's size, fitted to its window. On a screen
// a little smaller than the design (down to two thirds of it) it is scaled
// down as one: places, fonts and pictures. On a smaller screen still it
// keeps the design's size and scrolls: Page Up and Page Down scroll it, and
// the focused control is brought into view. On a large enough screen it
// fills the window.
class ClientScaler : public QObject
{
    Q_OBJECT

public:
    // Puts `client`, with every control at its design place, in a scroller
    // that becomes the window's central widget. `fitted` runs after each
    // change of scale.
    ClientScaler(QMainWindow *window, ClientArea *client, std::function<void()> fitted);

    // A control shown with it, where there is room for both: a box with
    // its question.
    void keepTogether(QWidget *control, QWidget *companion);
    // The whole control (with its companion), not only a box's caret.
    void bringIntoView(QWidget *control);
    // Page Down towards the record line, which starts at the left edge;
    // Page Up back to the focused control. Only while the area scrolls;
    // true when the key was taken.
    bool pageKey(const QKeyEvent *key, QWidget *focused);
    qreal scale() const { return m_scale; }

    static constexpr qreal smallestScale = 2.0 / 3.0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void fitToWindow();

    QScrollArea *m_scroller = nullptr;
    ClientArea *m_client = nullptr;
    std::function<void()> m_fitted;
    QSize m_designSize;
    QList<std::pair<QPointer<QWidget>, QRect>> m_designGeometries;
    QList<std::pair<QPointer<QWidget>, QString>> m_designSheets;
    QHash<QWidget *, QPointer<QWidget>> m_companions;
    qreal m_scale = 1.0;
};
