// SPDX-FileCopyrightText: 2026 The Quizzolo authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "ui/answerkeys.h"
#include "ui/spokentexts.h"

#include <QColor>
#include <QMainWindow>
#include <QPointer>
#include <memory>
#include <optional>

class AutoSizeLabels;
class ClientScaler;
class QuietUntilShown;
class StatusLine;
class WindowPlacement;
namespace Ui {
class TavolaForm;
}

// The game's window: the design-time form and what the game does to it.
// The game shows through the verbs below and hears the player through the
// signals; the controls themselves stay inside (a test or a screen reader
// finds them by object name). The controls are built by buildControls(), so
// that a start can put its first box on screen before paying for them.
class TavolaForm : public QMainWindow
{
    Q_OBJECT

public:
    explicit TavolaForm(QWidget *parent = nullptr);
    ~TavolaForm() override;
    // Creates every control with its design-time values; once.
    void buildControls();

    // What the game shows.
    void showPlayer(const QString &name);
    void showRecord(const QString &record, const QString &holder);
    // A question posed: the box and the verdict emptied, the factors shown,
    // cmdNext disabled, the focus in the box.
    void showQuestion(const QString &first, const QString &second);
    // An answer judged: its verdict; the counts follow.
    void showVerdict(const QString &verdict);
    // Once the verdict and the counts are shown: cmdNext enabled and focused.
    void offerNext();
    void showCounts(const QString &right, const QString &wrong, const QString &total);
    void showClock(const QString &text, int secondsLeft);
    // The colour of the client area around the picture.
    void setBackColor(const QColor &colour);
    QColor backColor() const;
    // The window's title bar.
    void showCaption(const QString &caption);
    // While the game waits for something outside it: what it waits for, in
    // the title bar, and the window painted meanwhile (the player's keys
    // wait).
    void showWaitingNote(const QString &note);

    // The game's KeyPress rule for each character typed into the answer box.
    void setKeyPressHandler(AnswerKeys::KeyPress handler);
    const AnswerKeys::KeyPress &keyPressHandler() const { return m_keyPress; }

    // Where the window goes when it is not maximised: the design's place on
    // its screen, within the screen's available area.
    QRect restoredGeometry() const;

Q_SIGNALS:
    // cmdNext pressed (click, Enter, default button): after the focus has
    // moved into the answer box.
    void nextRequested();
    void exitRequested();
    // The menu's "nuovo".
    void newGameRequested();
    // What the answer box holds, at each change.
    void answerChanged(const QString &text);
    // Minimised or not: on the first showing, then at each change.
    void minimisedChanged(bool minimised);
    void closeRequested();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void clearAnswer();
    void setVerdict(const QString &verdict);
    void nextClicked();
    void newGameAsked();
    void queueSpokenTexts(bool withTimeLeft);
    void updateSpokenTexts(bool withTimeLeft);
    void applyDesignExtras();
    void tellMinimised();

    std::unique_ptr<Ui::TavolaForm> m_ui;
    std::unique_ptr<AnswerKeys> m_answerKeys;
    AnswerKeys::KeyPress m_keyPress;
    SpokenTexts m_spoken;
    AutoSizeLabels *m_autoSize = nullptr;
    ClientScaler *m_scaler = nullptr;
    WindowPlacement *m_placement = nullptr;
    std::unique_ptr<QuietUntilShown> m_quiet;
    StatusLine *m_statusLine = nullptr;
    // The game's control that last had the keyboard.
    QPointer<QWidget> m_gameFocus;
    bool m_built = false;
    // Unknown until the window first shows.
    std::optional<bool> m_minimised;
    bool m_playerMovesFocus = false;
};
