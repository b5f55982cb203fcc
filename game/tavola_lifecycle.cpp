// SPDX-FileCopyrightText: 2026 The Quizzolo authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "game/tavola.h"

#include "core/textnumber.h"
#include "ui/guard.h"
#include "ui/tavolaform.h"
#include "ui/toolkit.h"

using textnumber::firstLine;

// Builds, wires and tears down the form around a round that outlives it. show() creates a form
// only when none is loaded, binds its events, runs Form_Load and, once the window is up, poses the
// first question through Form_Activate. Next_Click starts a new game by calling unload() and then
// show(). Form_Load must call buildControls before it fills the round, because that is where the
// round's signals are connected to the form.
Tavola::Tavola(Toolkit &toolkit, QObject *parent) : QObject(parent), m_toolkit(toolkit) { }

Tavola::~Tavola()
{
    delete m_form;
}

void Tavola::show()
{
    // Noted before the form is created, since m_form no longer tells a fresh load afterwards.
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
    // Nulled first, so handlers that test m_form see no form while the local pointer finishes the
    // teardown.
    m_form = nullptr;
    form->stopClock();
    // Cut in both directions: the old form lives until the event loop deletes it and must not show
    // what the round announces for the next one.
    form->disconnect(this);
    m_round.disconnect(form);
    form->setKeyPressHandler(nullptr);
    form->hide();
    // Deferred because Next_Click gets here from a signal of this same form.
    form->deleteLater();
}

void Tavola::bindEvents()
{
    TavolaForm *f = m_form;
    f->setKeyPressHandler([this](qint16 KeyAscii) {
        // KeyAscii is the lambda's own copy, which the handler may zero; a guarded call that
        // returns false swallows the key too.
        if (!runGuarded(m_toolkit, [&] { txtAnswer_KeyPress(KeyAscii); }))
            return qint16(0);
        return KeyAscii;
    });
    connect(f, &TavolaForm::resized, this, guarded(m_toolkit, [this] { Form_Resize(); }));
    connect(f, &TavolaForm::ticked, this, guarded(m_toolkit, [this] { Timer1_Timer(); }));
    // Closing the only window ends the program without any game logic.
    connect(f, &TavolaForm::closeRequested, this, [this] { m_toolkit.endProgram(0); });
}

// The name box and the greeting touch no control: the controls are built
// after them, so the first box comes up as fast as in a bare program.
void Tavola::buildControls()
{
    TavolaForm *f = m_form;
    f->buildControls();
    connect(f, &TavolaForm::nextRequested, this, guarded(m_toolkit, [this] { cmdNext_Click(); }));
    connect(f, &TavolaForm::exitRequested, this, guarded(m_toolkit, [this] { cmdExit_Click(); }));
    connect(f, &TavolaForm::newGameRequested, this, guarded(m_toolkit, [this] { Next_Click(); }));

    // What the round announces, the form shows.
    connect(&m_round, &Round::playerChanged, f, &TavolaForm::showPlayer);
    connect(&m_round, &Round::recordChanged, f, &TavolaForm::showRecord);
    connect(&m_round, &Round::questionPosed, f, &TavolaForm::showQuestion);
    connect(&m_round, &Round::tintChanged, f,
            [f](Tint tint) { f->setBackColor(QColor(tint.red, tint.green, tint.blue)); });
    connect(&m_round, &Round::judged, f, &TavolaForm::showVerdict);
    connect(&m_round, &Round::countsChanged, f, &TavolaForm::showCounts);
    connect(&m_round, &Round::clockChanged, f,
            [f](const QString &text, qint16 secondsLeft) { f->showClock(text, secondsLeft); });
}

void Tavola::Form_Load()
{
    // The round survives an unload, so each load clears the last game's counts.
    m_round.resetCounts();
    m_form->stopClock();

    const QString name = firstLine(m_toolkit.inputBox(QStringLiteral("Come ti chiami?")));
    m_toolkit.msgBox(u' ' + name + QStringLiteral(" vediamo se sei un vero campione  "));
    buildControls();
    m_round.setPlayer(name);

    StartClock();
    m_recordFolder = records::RecordFolder::locate();
    OpenRecordFiles();

    m_round.settleClock();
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
    // The form is tested again because it may have gone while the box was open.
    if (answer == QMessageBox::No || !m_form)
        return;
    unload();
    show();
}

void Tavola::cmdExit_Click()
{
    m_toolkit.endProgram(0);
}
