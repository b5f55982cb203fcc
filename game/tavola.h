// SPDX-FileCopyrightText: 2026 The Quizzolo authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/round.h"
#include "records/recordfolder.h"

#include <QObject>
#include <QString>
#include <optional>

class TavolaForm;
class Toolkit;

// The window object of the game: owns the game's rules and state (the
// round), which outlive an unload, and the loaded form (null while
// unloaded). Every handler does its steps in order as calls on the round
// and the form; the form shows what the round announces.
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

    // What the first load finds the record folder by, read once for the
    // whole start; later loads (a new game) look afresh.
    void startWith(records::LocateInputs inputs) { m_firstInputs = std::move(inputs); }

    TavolaForm *form() const { return m_form; }
    const Round &round() const { return m_round; }
    // Where the record files are.
    const records::RecordFolder &recordFolder() const { return m_recordFolder; }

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
    void ShowTimeInCaption();
    void EndGame();
    void OpenRecordFiles();
    void FinishLeftovers();
    void WarnIfStoreWillFail(const QString &problem);

    Round m_round;
    records::RecordFolder m_recordFolder;
    std::optional<records::LocateInputs> m_firstInputs;
    bool m_ending = false;
    // Each load's count: what a load finished aside is shown by that load
    // alone.
    quint64 m_loads = 0;
    // As the form last told it.
    bool m_minimised = false;

    Toolkit &m_toolkit;
    TavolaForm *m_form = nullptr;
};
