// SPDX-FileCopyrightText: 2026 The Quizzolo authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "ui_tavolaform.h"

#include <QMainWindow>
#include <QPixmap>

class QKeyEvent;
class QMoveEvent;
class QLabel;
class QTimer;

// The loaded window: the controls of the design-time form under their names,
// plus what Designer cannot express (auto-size labels, stacking, the timer,
// the Enter rule and the character filter that feeds KeyPress).
//
// The timer exists from construction; the controls are built by
// buildControls(), so that a start can put its first box on screen before
// paying for them.
class TavolaForm : public QMainWindow, public Ui::TavolaForm
{
    Q_OBJECT

public:
    explicit TavolaForm(QWidget *parent = nullptr);
    // Creates every control with its design-time values; once.
    void buildControls();

    QTimer *Timer1 = nullptr;

    // The colour of the client area around the picture.
    void setBackColor(const QColor &colour);
    QColor backColor() const;
    // Where the window goes when it is not maximised: the design's place on
    // its screen, within the screen's available area.
    QRect restoredGeometry() const;

Q_SIGNALS:
    // One typed character, before the box takes it; 0 drops it.
    void txtAnswerKeyPress(qint16 &KeyAscii);
    void resized();
    void closeRequested();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    bool filterAnswerKey(QKeyEvent *event);
    qint16 keyPressOf(const QString &text);
    void typeIntoBox(qint16 KeyAscii);
    void fitAutoSizeLabels();
    void queueSpokenTexts(bool withTimeLeft);
    void updateSpokenTexts(bool withTimeLeft);
    void applyDesignExtras();
    void scrollWhenSmall();
    void keepInPlace();

    QList<QLabel *> m_autoSizeLabels;
    int m_moveReverts = 0;
    bool m_built = false;
    bool m_playerMovesFocus = false;
};

// Whether a key event types a character (and so reaches KeyPress), and its
// single-byte code. A key held with Ctrl, Alt or Meta types nothing.
bool producesCharacter(const QKeyEvent *event);
qint16 keyAsciiOf(const QString &text);
