// SPDX-FileCopyrightText: 2026 The Quizzolo authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QAccessible>
#include <QObject>

class QWidget;

// A window still being built tells a screen reader nothing: it reads every
// control once the window shows. Without this, the design's texts, the
// first captions and each control's showing reach it as some ninety
// updates before the window is there, and the first question waits.
// Updates of anything else (a box shown meanwhile) go on as usual. The
// guard lasts from its making until the window shows or the guard goes,
// which must be before the window does.
class QuietUntilShown : public QObject
{
    Q_OBJECT

public:
    explicit QuietUntilShown(QWidget *window);
    ~QuietUntilShown() override;
    QuietUntilShown(const QuietUntilShown &) = delete;
    QuietUntilShown &operator=(const QuietUntilShown &) = delete;

    bool quiet() const { return m_quiet; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    static void filterUpdate(QAccessibleEvent *event);
    void speakAgain();

    QWidget *m_window;
    bool m_quiet = false;
    // Qt takes one update handler for the whole program, as a plain
    // function: the guard in force and the handler it stands in front of.
    static QuietUntilShown *s_active;
    static QAccessible::UpdateHandler s_next;
};
