// SPDX-FileCopyrightText: 2026 The Quizzolo authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QWidget>

class QLabel;

// What a screen reader's status-bar command reads (Orca's where-am-I key
// pressed twice with the Orca key): the time left and the record, in words.
// Its text is clear and it lies under cmdNext, as the hidden focus stop
// does: the screen shows nothing of it.
class StatusLine : public QWidget
{
    Q_OBJECT

public:
    explicit StatusLine(QWidget *parent);

    void setTimeLeft(const QString &words);
    void setRecord(const QString &words);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QLabel *m_timeLeft;
    QLabel *m_record;
};
