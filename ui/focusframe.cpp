// SPDX-FileCopyrightText: 2026 The Quizzolo authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/focusframe.h"

#include <QEvent>
#include <QPainter>

// Draws a two-band ring round one sibling widget. follow() moves the event filter from the old
// control to the new one, and place() then runs at once and again whenever that control moves,
// resizes, shows or hides. place() sets the frame's geometry or hides it; paintEvent works out the
// bands from the control's current geometry.
FocusFrame::FocusFrame(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("focusFrame"));
    // The frame's rectangle covers the control's face too, so clicks must pass through to the
    // control.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    hide();
}

void FocusFrame::follow(QWidget *control)
{
    if (control == m_control)
        return;
    if (m_control)
        m_control->removeEventFilter(this);
    m_control = control;
    if (m_control)
        m_control->installEventFilter(this);
    place();
}

bool FocusFrame::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_control
        && (event->type() == QEvent::Move || event->type() == QEvent::Resize
            || event->type() == QEvent::Show || event->type() == QEvent::Hide))
        place();
    return QWidget::eventFilter(watched, event);
}

// Round the control, within the parent: where the control touches the
// parent's edge, that side of the ring is cut off.
void FocusFrame::place()
{
    // The geometry used below is in the parent's coordinates, so it only fits a control with the
    // same parent.
    if (!m_control || !m_control->isVisible() || m_control->parentWidget() != parentWidget()) {
        hide();
        return;
    }
    const int ring = 2 * band;
    setGeometry(m_control->geometry()
                        .adjusted(-ring, -ring, ring, ring)
                        .intersected(parentWidget()->rect()));
    show();
    update();
}

void FocusFrame::paintEvent(QPaintEvent *)
{
    if (!m_control)
        return;
    QPainter p(this);
    // The control in the frame's own coordinates. Taken from pos(), as clipping may have moved the
    // frame: a control at x = 2 has its frame at 0, not -2, and the outer left band falls outside.
    const QRect around(m_control->geometry().topLeft() - pos(), m_control->size());
    const auto drawBand = [&](int outset, const QColor &colour) {
        const QRect outer = around.adjusted(-outset, -outset, outset, outset);
        const QRect inner = outer.adjusted(band, band, -band, -band);
        // Top and bottom run the full width, the sides only between them.
        p.fillRect(QRect(outer.left(), outer.top(), outer.width(), band), colour);
        p.fillRect(QRect(outer.left(), inner.bottom() + 1, outer.width(), band), colour);
        p.fillRect(QRect(outer.left(), inner.top(), band, inner.height()), colour);
        p.fillRect(QRect(inner.right() + 1, inner.top(), band, inner.height()), colour);
    };
    drawBand(2 * band, palette().color(QPalette::Active, QPalette::Highlight));
    drawBand(band, palette().color(QPalette::Active, QPalette::HighlightedText));
}
