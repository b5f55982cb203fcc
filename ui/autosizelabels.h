// SPDX-FileCopyrightText: 2026 The Quizzolo authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

class QLabel;
class QWidget;

// The labels of a client area whose design marks them "autoSize": each is
// kept as large as its text (and border), from its top left corner, at
// every change of text or font.
class AutoSizeLabels : public QObject
{
    Q_OBJECT

public:
    explicit AutoSizeLabels(QWidget *client);
    void fit();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_client;
    QList<QPointer<QLabel>> m_labels;
};
