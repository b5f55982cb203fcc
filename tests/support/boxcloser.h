// SPDX-FileCopyrightText: 2026 The Quizzolo authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <functional>

// Acts on the next modal box as soon as it is open, as a person would.
class BoxCloser : public QObject
{
public:
    explicit BoxCloser(std::function<void(QWidget *)> act) : m_act(std::move(act))
    {
        connect(&m_timer, &QTimer::timeout, this, [this] {
            if (QWidget *box = QApplication::activeModalWidget()) {
                m_timer.stop();
                title = box->windowTitle();
                m_act(box);
            }
        });
        m_timer.start(10);
    }
    QString title;

private:
    std::function<void(QWidget *)> m_act;
    QTimer m_timer;
};
