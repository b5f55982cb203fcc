// SPDX-FileCopyrightText: 2026 The Quizzolo authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QAccessible>
#include <QList>
#include <QObject>

class QWidget;

// A window still being built tells a screen reader nothing: it reads every
// control once the window shows. Without this, the design's texts, the
// first captions and each control's showing reach it as some ninety
// updates before the window is there, and the first question waits. A box
// is no different: the caret its text field sets before it shows is taken,
// after a click from the screen reader's review, for the click's result,
// and read in place of the box. Updates of anything else go on as usual.
// Several windows may be built at once (the name box comes up while the
// game's window is built). A guard lasts from its making until its window
// shows or the guard goes, which must be before the window does.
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
    bool holdsBack(const QWidget *widget) const;

    QWidget *m_window;
    bool m_quiet = false;
    // Qt takes one update handler for the whole program, as a plain
    // function: the guards in force and the handler they stand in front of.
    static QList<QuietUntilShown *> s_active;
    static QAccessible::UpdateHandler s_next;
};
