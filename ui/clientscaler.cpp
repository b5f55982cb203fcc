// SPDX-FileCopyrightText: 2026 The Quizzolo authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/clientscaler.h"

#include "ui/clientarea.h"

#include <QEvent>
#include <QKeyEvent>
#include <QMainWindow>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <algorithm>
#include <cmath>
#include <utility>

// Wraps the client in a scroll area and shrinks it as one piece when the window is too small. The
// constructor records the direct children's geometries and style sheets; a resize of the scroller
// then reaches eventFilter, which has fitToWindow work out one scale and apply it to places, point
// sizes and picture. Controls added or moved later are not in those records, so they must be in
// place before construction. Paging and bringIntoView move the scroll bars and leave the scale
// alone.
ClientScaler::ClientScaler(QMainWindow *window, ClientArea *client, std::function<void()> fitted)
    : QObject(window), m_client(client), m_fitted(std::move(fitted))
{
    m_scroller = new QScrollArea;
    m_scroller->setObjectName(QStringLiteral("clientScroller"));
    m_scroller->setFrameShape(QFrame::NoFrame);
    m_scroller->setFocusPolicy(Qt::NoFocus);
    m_scroller->setWidgetResizable(true);
    // setCentralWidget deletes a central widget it replaces; taking it out first prevents that.
    window->takeCentralWidget();
    // Every control at its design place, with the design's margin round them.
    client->setMinimumSize(client->childrenRect().bottomRight().x() + 8 + 1,
                           client->childrenRect().bottomRight().y() + 8 + 1);
    // bottomRight is the last pixel inside, hence the + 1: controls ending at x = 399 make the
    // design 408 wide.
    m_designSize = client->minimumSize();
    for (QWidget *w : client->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
        m_designGeometries.append({w, w->geometry()});
        if (!w->styleSheet().isEmpty())
            m_designSheets.append({w, w->styleSheet()});
    }
    m_scroller->setWidget(client);
    window->setCentralWidget(m_scroller);
    m_scroller->installEventFilter(this);
}

void ClientScaler::keepTogether(QWidget *control, QWidget *companion)
{
    m_companions.insert(control, companion);
}

// Where the view is too narrow for a control and its companion: the
// companion, then as much of the control as there is room for (a product
// has two digits at most).
void ClientScaler::bringIntoView(QWidget *control)
{
    if (!control || !m_client->isAncestorOf(control))
        return;
    const auto placeOf = [this](const QWidget *w) {
        return QRect(w->mapTo(m_client, QPoint(0, 0)), w->size()).adjusted(-8, -8, 8, 8);
    };
    QRect wanted = placeOf(control);
    if (const QWidget *companion = m_companions.value(control)) {
        wanted |= placeOf(companion);
        // setSize keeps the top left corner, so what doesn't fit is cut at the right and bottom:
        // 500 pixels wanted in a 300 pixel viewport keep the leftmost 300.
        wanted.setSize(wanted.size().boundedTo(m_scroller->viewport()->size()));
    }
    m_scroller->ensureVisible(wanted.center().x(), wanted.center().y(), wanted.width() / 2,
                              wanted.height() / 2);
}

bool ClientScaler::pageKey(const QKeyEvent *key, QWidget *focused)
{
    if ((key->key() != Qt::Key_PageDown && key->key() != Qt::Key_PageUp)
        || !m_scroller->verticalScrollBar()->isVisible())
        return false;
    QScrollBar *down = m_scroller->verticalScrollBar();
    if (key->key() == Qt::Key_PageDown) {
        down->triggerAction(QAbstractSlider::SliderPageStepAdd);
        m_scroller->horizontalScrollBar()->setValue(0);
    } else {
        down->triggerAction(QAbstractSlider::SliderPageStepSub);
        bringIntoView(focused);
    }
    return true;
}

bool ClientScaler::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_scroller && event->type() == QEvent::Resize)
        fitToWindow();
    return QObject::eventFilter(watched, event);
}

void ClientScaler::fitToWindow()
{
    if (m_designSize.isEmpty())
        return;
    // The scroller's own size, not its viewport's, so that scroll bars coming or going don't
    // change the scale.
    const QSize room = m_scroller->size();
    qreal scale = std::min({1.0, qreal(room.width()) / m_designSize.width(),
                            qreal(room.height()) / m_designSize.height()});
    // With height to spare, a design 900 wide gets 0.8 in a window of 720; in one of 540 it would
    // get 0.6, below two thirds, so it goes back to 1.0 and scrolls.
    if (scale < smallestScale)
        scale = 1.0;
    if (qFuzzyCompare(scale, m_scale))
        return;
    m_scale = scale;
    // Rounded down, so that the scaled client doesn't outgrow the window: 25 at 0.75 gives 18.
    const auto scaled = [scale](int length) { return int(std::floor(length * scale)); };
    m_client->setMinimumSize(scaled(m_designSize.width()), scaled(m_designSize.height()));
    for (const auto &[w, at] : std::as_const(m_designGeometries))
        if (w)
            w->setGeometry(scaled(at.x()), scaled(at.y()), scaled(at.width()), scaled(at.height()));
    static const QRegularExpression points(QStringLiteral("(\\d+(?:\\.\\d+)?)pt"));
    for (const auto &[w, sheet] : std::as_const(m_designSheets)) {
        if (!w)
            continue;
        QString sized;
        qsizetype from = 0;
        // Works from the design's sheet each time, so rounding doesn't build up over resizes. At
        // 0.75 "12pt" becomes "9.00pt"; the text between matches is copied as it is.
        for (auto it = points.globalMatch(sheet); it.hasNext();) {
            const QRegularExpressionMatch match = it.next();
            sized += sheet.mid(from, match.capturedStart() - from)
                    + QString::number(match.captured(1).toDouble() * scale, 'f', 2)
                    + QStringLiteral("pt");
            from = match.capturedEnd();
        }
        w->setStyleSheet(sized + sheet.mid(from));
    }
    m_client->setPictureScale(scale);
    // Last, so that the callback finds places, fonts and picture already at the new scale.
    if (m_fitted)
        m_fitted();
}
