// SPDX-FileCopyrightText: 2026 The Quizzolo authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

#include "core/randomsource.h"
#include "ui/toolkit.h"

class QtToolkit : public Toolkit
{
public:
    QMessageBox::StandardButton msgBox(const QString &prompt, QMessageBox::StandardButtons buttons,
                                       QMessageBox::Icon icon,
                                       QMessageBox::StandardButton defaultButton,
                                       const QString &title,
                                       const QString &spokenTitle = QString()) override;
    QString inputBox(const QString &prompt) override;
    void errorReport(const QString &message) override;
    [[noreturn]] void endProgram(int status) override;
    void reseedRandom() override;
    float randomFraction() override;
    QDate today() override;
    std::unique_ptr<Ticker> makeTicker() override;
    // One worker thread, made at the first job, asleep between jobs.
    void runAside(std::function<void()> job, std::function<void()> done) override;
    void awaitAside() override;
    ~QtToolkit() override;

    static QString applicationTitle();
    // How wide a box must be for a window manager to show this title whole.
    static int widthForTitle(const QString &title);
    // Qt's own Italian texts ("Sì", "Annulla", ...) for the boxes' buttons,
    // whatever the system's language: every text of the game is Italian.
    static bool installItalianTranslations();

private:
    void work();

    RandomSource m_random;
    std::mutex m_asideMutex;
    std::condition_variable m_asideChanged;
    std::deque<std::function<void()>> m_aside;
    bool m_working = false;
    bool m_stopping = false;
    std::thread m_worker;
};
