// SPDX-FileCopyrightText: 2026 The Quizzolo authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "game/tavola.h"

#include "core/errors.h"
#include "core/textnumber.h"
#include "records/recordstore.h"
#include "ui/guard.h"
#include "ui/tavolaform.h"
#include "ui/toolkit.h"

#include <QLocale>
#include <QTime>
#include <memory>
#include <optional>
#include <utility>

using textnumber::firstLine;
using textnumber::shortDate;
using textnumber::spokenDate;

Tavola::Tavola(Toolkit &toolkit, QObject *parent) : QObject(parent), m_toolkit(toolkit)
{
    m_round.useTicker(m_toolkit.makeTicker());
    connect(&m_round, &Round::beat, this, guarded(m_toolkit, [this] { Timer1_Timer(); }));
}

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
    m_round.stopClock();
    form->disconnect(this);
    m_round.disconnect(form);
    form->setKeyPressHandler(nullptr);
    form->hide();
    form->deleteLater();
}

void Tavola::bindEvents()
{
    TavolaForm *f = m_form;
    f->setKeyPressHandler([this](qint16 KeyAscii) {
        if (!runGuarded(m_toolkit, [&] { txtAnswer_KeyPress(KeyAscii); }))
            return qint16(0);
        return KeyAscii;
    });
    connect(f, &TavolaForm::minimisedChanged, this, guarded(m_toolkit, [this](bool minimised) {
                m_minimised = minimised;
                Form_Resize();
            }));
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
    connect(f, &TavolaForm::answerChanged, this,
            [this](const QString &text) { m_round.setAnswer(text); });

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
    m_round.stopClock();

    const QString name = firstLine(m_toolkit.inputBox(tr("Come ti chiami?")));
    m_toolkit.msgBox(tr(" %1 vediamo se sei un vero campione  ").arg(name));
    // Connected before the round announces anything: the window shows what
    // the round holds, never what its design left in a control.
    buildControls();
    m_round.newGame();
    m_round.setPlayer(name);

    StartClock();
    m_recordFolder
            = records::RecordFolder::locate(records::RecordFolder::Making::MakeMissing,
                                            std::exchange(m_firstInputs, std::nullopt)
                                                    .value_or(records::LocateInputs::ofProcess()));
    OpenRecordFiles();

    m_round.announceClock();
}

void Tavola::Form_Activate()
{
    cmdNext_Click();
}

void Tavola::Next_Click()
{
    const auto answer
            = m_toolkit.msgBox(tr("INIZIAMO UNA NUOVA GARA  ?"), QMessageBox::Yes | QMessageBox::No,
                               QMessageBox::Question, QMessageBox::No, tr("INIZIARE NUOVA GARA"));
    if (answer == QMessageBox::No || !m_form)
        return;
    unload();
    show();
}

void Tavola::cmdExit_Click()
{
    m_toolkit.endProgram(0);
}

// The form clears the box and the verdict, disables cmdNext and focuses the
// box as the question is posed.
void Tavola::cmdNext_Click()
{
    m_toolkit.reseedRandom();
    m_round.drawQuestion([this] { return double(m_toolkit.randomFraction()); });
}

void Tavola::txtAnswer_KeyPress(qint16 &KeyAscii)
{
    const bool digit = KeyAscii >= '0' && KeyAscii <= '9';
    if (KeyAscii != 8 && KeyAscii != 13 && !digit) {
        KeyAscii = 0;
        return;
    }
    if (KeyAscii != 13)
        return;

    // The verdict, then the counts, then cmdNext takes the keyboard.
    m_round.judge();
    if (m_form)
        m_form->offerNext();
}

void Tavola::StartClock()
{
    m_round.startClock();
}

void Tavola::Timer1_Timer()
{
    if (m_round.timeIsUp()) {
        EndGame();
        return;
    }
    m_round.tick();
}

void Tavola::Form_Resize()
{
    if (m_minimised)
        ShowTimeInCaption();
    else
        m_form->showCaption(tr("Giocare con la tavola pitagorica"));
}

// The seconds left read as a time of day: 899 s shows as 12:14 AM.
void Tavola::ShowTimeInCaption()
{
    m_form->showCaption(textnumber::mediumTime(m_round.secondsLeft() / 86400.0));
}

void Tavola::OpenRecordFiles()
{
    const records::Opening opening = records::openRecordAtOnce(m_recordFolder);
    m_round.setRecord(opening.pair.record, opening.pair.holder);
    WarnIfStoreWillFail(opening.warning);
    FinishLeftovers();
}

// A store cut short and a score kept for later are finished aside: on a
// slow disk the window shows and the clock runs meanwhile, and the record
// shown then follows what is on disk.
void Tavola::FinishLeftovers()
{
    const records::RecordFolder folder = m_recordFolder;
    const quint64 load = ++m_loads;
    auto after = std::make_shared<std::optional<records::RecordPair>>();
    m_toolkit.runAside(
            [folder, after] {
                try {
                    if (records::finishLeftovers(folder))
                        *after = records::readRecord(folder).pair;
                } catch (const QuizError &) {
                    // The pair shown stays: what the start read.
                }
            },
            [this, load, after] {
                // A new game since has read the folder again.
                if (load == m_loads && m_form && *after)
                    m_round.setRecord((*after)->record, (*after)->holder);
            });
}

// Said before the player plays fifteen minutes for a record that cannot be
// kept; the countdown waits while the box is open.
void Tavola::WarnIfStoreWillFail(const QString &problem)
{
    if (problem.isEmpty())
        return;
    m_round.pauseClock();
    m_toolkit.msgBox(tr("Attenzione: il record di questa partita non potrà essere "
                        "registrato. Premi OK per giocare lo stesso.\n\n%1.\n"
                        "L'insegnante può sistemare la cartella del record.")
                             .arg(problem),
                     QMessageBox::Ok, QMessageBox::Warning);
    m_round.resumeClock();
}

void Tavola::EndGame()
{
    // Ticks keep coming while the boxes below are open.
    if (m_ending)
        return;
    m_ending = true;

    // A screen reader says the date in words, not digit by slash.
    const QDate today = m_toolkit.today();
    m_toolkit.msgBox(tr("Ciao a presto. Ore %1").arg(m_round.secondsLeft()), QMessageBox::Ok,
                     QMessageBox::NoIcon, QMessageBox::NoButton,
                     tr("Data %1").arg(shortDate(today)), tr("Data %1").arg(spokenDate(today)));

    // The record in play is whatever its file held.
    if (!records::beatsRecord(m_round.correctCount(), m_round.record())) {
        m_toolkit.endProgram(0);
        return;
    }

    // Another copy may be storing (thirty pupils at once on a slow disk):
    // the window says for whom it waits and until when at most, and keeps
    // painting.
    const QString until = QLocale().toString(
            QTime::currentTime().addMSecs(records::defaultLockWaitMs), QLocale::ShortFormat);
    const auto waiting = [this, until](const QString &holder) {
        if (!m_form)
            return;
        m_form->showWaitingNote(tr("Registro il record: aspetto che finisca "
                                   "un'altra copia del gioco (%1), al massimo fino "
                                   "alle %2")
                                        .arg(holder, until));
    };
    // What the start finishes aside comes first.
    m_toolkit.awaitAside();
    QString keptBecause;
    const auto outcome
            = records::storeRecord(m_recordFolder, m_round.correctCount(), m_round.player(),
                                   records::defaultLockWaitMs, waiting, &keptBecause);
    if (outcome == records::StoreOutcome::Stored)
        m_toolkit.msgBox(tr("Ok ho registrato il tuo record, C A M P I O N E\""));
    else if (outcome == records::StoreOutcome::Kept)
        m_toolkit.msgBox(tr("Il tuo punteggio batte il record, ma adesso non si può "
                            "registrare: resta conservato. Premi OK per chiudere il "
                            "gioco.\n\n%1")
                                 .arg(keptBecause),
                         QMessageBox::Ok, QMessageBox::Information);
    m_toolkit.endProgram(0);
}
