// SPDX-FileCopyrightText: 2026 The Quizzolo authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "game/tavola.h"

#include "core/textnumber.h"
#include "ui/guard.h"
#include "ui/tavolaform.h"
#include "ui/toolkit.h"

#include <QTimer>

using textnumber::firstLine;
using textnumber::roundToInteger;

Tavola::Tavola(Toolkit &toolkit, QObject *parent) : QObject(parent), m_toolkit(toolkit) { }

Tavola::~Tavola()
{
    delete m_form;
}

void Tavola::show()
{
    const bool freshLoad = !m_form;
    if (freshLoad) {
        m_form = new TavolaForm;
        bindEvents();
        Form_Load();
    }
    m_form->showMaximized();
    // The player types at once: the window takes the keyboard from the boxes.
    m_form->activateWindow();
    if (freshLoad)
        Form_Activate();
}

void Tavola::unload()
{
    if (!m_form)
        return;
    TavolaForm *form = m_form;
    m_form = nullptr;
    form->Timer1->stop();
    form->disconnect(this);
    form->hide();
    form->deleteLater();
}

void Tavola::bindEvents()
{
    TavolaForm *f = m_form;
    connect(f, &TavolaForm::txtAnswerKeyPress, this,
            guarded(m_toolkit, [this](qint16 &KeyAscii) { txtAnswer_KeyPress(KeyAscii); }));
    connect(f, &TavolaForm::resized, this, guarded(m_toolkit, [this] { Form_Resize(); }));
    connect(f->Timer1, &QTimer::timeout, this, guarded(m_toolkit, [this] { Timer1_Timer(); }));
    // Closing the only window ends the program without any game logic.
    connect(f, &TavolaForm::closeRequested, this, [this] { m_toolkit.endProgram(0); });
}

// The name box and the greeting touch no control: the controls are built
// after them, so the first box comes up as fast as in a bare program.
void Tavola::buildControls()
{
    TavolaForm *f = m_form;
    f->buildControls();
    connect(f->cmdNext, &QPushButton::clicked, this,
            guarded(m_toolkit, [this] { cmdNext_Click(); }));
    connect(f->cmdExit, &QPushButton::clicked, this,
            guarded(m_toolkit, [this] { cmdExit_Click(); }));
    connect(f->Next, &QAction::triggered, this, guarded(m_toolkit, [this] { Next_Click(); }));
}

void Tavola::Form_Load()
{
    correctCount = 0;
    wrongCount = 0;
    m_form->Timer1->stop();

    const QString name = firstLine(m_toolkit.inputBox(QStringLiteral("Come ti chiami?")));
    m_toolkit.msgBox(u' ' + name + QStringLiteral(" vediamo se sei un vero campione  "));
    buildControls();
    m_form->lblnome1->setText(name);

    StartClock();
    windowsDir = GetSystemDir();
    OpenRecordFiles();
    WarnIfStoreWillFail();

    secondsLeft = roundToInteger(clockSeconds + 900);
    ShowClock();
}

void Tavola::Form_Activate()
{
    cmdNext_Click();
}

void Tavola::Next_Click()
{
    const auto answer = m_toolkit.msgBox(QStringLiteral("INIZIAMO UNA NUOVA GARA  ?"),
                                         QMessageBox::Yes | QMessageBox::No, QMessageBox::Question,
                                         QMessageBox::No, QStringLiteral("INIZIARE NUOVA GARA"));
    if (answer == QMessageBox::No || !m_form)
        return;
    unload();
    show();
}

void Tavola::cmdExit_Click()
{
    m_toolkit.endProgram(0);
}
