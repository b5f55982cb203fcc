// SPDX-FileCopyrightText: 2026 The Quizzolo authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>
#include <QString>

class TavolaForm;
class Toolkit;

// The window object of the game: owns the form-level state, which outlives
// an unload, and the loaded form (null while unloaded). Every handler does
// its steps on the form's controls; values the game reads back live in the
// controls' captions.
class Tavola : public QObject
{
    Q_OBJECT

public:
    explicit Tavola(Toolkit &toolkit, QObject *parent = nullptr);
    ~Tavola() override;

    // Loads a fresh form if none is loaded (running Form_Load), shows it
    // maximised, then delivers the resize and, once per load, the activation.
    void show();
    // Stops the timer and hides the form at once; the form is deleted later.
    void unload();

    TavolaForm *form() const { return m_form; }

    // Form-level variables, in their order of declaration.
    qint16 product = 0;
    qint16 correctCount = 0;
    qint16 wrongCount = 0;
    qint16 clockHours = 0;
    qint16 clockMinutes = 0;
    float clockSeconds = 0.0f;
    qint16 secondsLeft = 0;
    QString windowsDir; // the record files' directory, with a trailing separator

    // Event handlers.
    void Form_Load();
    void Form_Resize();
    void Form_Activate();
    void cmdNext_Click();
    void cmdExit_Click();
    void Next_Click();
    void txtAnswer_KeyPress(qint16 &KeyAscii);
    void Timer1_Timer();

private:
    void bindEvents();
    void buildControls();
    void StartClock();
    void ShowClock();
    QString clockText(const QString &minutesPattern) const;
    void ShowTimeInCaption();
    void EndGame();
    QString GetSystemDir();
    QString Leggifiletxt(const QString &nomefile);
    void OpenRecordFiles();
    void WarnIfStoreWillFail();

    bool m_ending = false;

    Toolkit &m_toolkit;
    TavolaForm *m_form = nullptr;
};
