// SPDX-FileCopyrightText: 2026 The Quizzolo authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "boxcloser.h"
#include "gamefixture.h"
#include "ui/qttoolkit.h"

#include <QAccessible>
#include <QAccessibleEvent>
#include <QDialog>
#include <QTest>
#include <memory>

using namespace Qt::StringLiterals;

// What reaches a screen reader, update by update, while questions are posed:
// run on a real display with an accessibility bus, where Qt sends updates.
class TestSpokenUpdates : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void boxChangesAfterTheFocusArrives();
    void nameFollowsTheQuestionWithTheFocusInTheBox();
    void cleanup();
    void quietUntilTheWindowShows();
    void boxQuietUntilItShows_data();
    void boxQuietUntilItShows();
};

namespace {

void startActive(Game &game, int first, int second)
{
    game.start(u"Ugo"_s, first, second);
    QVERIFY(QTest::qWaitForWindowActive(game.form()));
    QTRY_COMPARE(QApplication::focusWidget(), txtAnswer(game.form()));
}

// The accessibility updates a screen reader would receive, as they happen:
// "focus <control>", and for the answer box "text"/"name <name>", each
// marked "(focused)" when the box had the focus at that moment.
QStringList updates;

void recordUpdate(QAccessibleEvent *event)
{
    QObject *target = event->object();
    if (!target)
        return;
    const bool box = target->objectName() == u"txtAnswer";
    const QString where
            = box && QApplication::focusWidget() == target ? u" (focused)"_s : QString();
    switch (event->type()) {
    case QAccessible::Focus:
        updates.append(u"focus "_s + target->objectName());
        break;
    case QAccessible::NameChanged:
        if (box)
            updates.append(u"name "_s
                           + QAccessible::queryAccessibleInterface(target)->text(QAccessible::Name)
                           + where);
        break;
    case QAccessible::TextInserted:
    case QAccessible::TextRemoved:
    case QAccessible::TextUpdated:
    case QAccessible::ValueChanged:
        if (box)
            updates.append(u"text"_s + where);
        break;
    default:
        break;
    }
}

// Every update, and those of the game's window while it is not shown yet.
int allUpdates = 0;
QStringList earlyUpdates;

void countUpdate(QAccessibleEvent *event)
{
    ++allUpdates;
    auto *widget = qobject_cast<QWidget *>(event->object());
    if (widget && widget->window()->inherits("TavolaForm") && !widget->window()->isVisible())
        earlyUpdates.append(widget->objectName() + u' ' + QString::number(event->type(), 16));
}

// The updates of a box before it first shows, and those while it shows.
QStringList boxEarlyUpdates;
QList<int> boxShownUpdates;

void boxUpdate(QAccessibleEvent *event)
{
    auto *widget = qobject_cast<QWidget *>(event->object());
    if (!widget || !qobject_cast<QDialog *>(widget->window()))
        return;
    if (widget->window()->isVisible())
        boxShownUpdates.append(event->type());
    else if (boxShownUpdates.isEmpty())
        boxEarlyUpdates.append(QString::fromLatin1(widget->metaObject()->className()) + u' '
                               + QString::number(event->type(), 16));
}

void countUpdates()
{
    allUpdates = 0;
    earlyUpdates.clear();
    QAccessible::installUpdateHandler(countUpdate);
}

void recordUpdates()
{
    updates.clear();
    QAccessible::installUpdateHandler(recordUpdate);
}

} // namespace

void TestSpokenUpdates::initTestCase()
{
    freshOwnRecordFolder();
    // The bridge to the accessibility bus turns Qt's updates on once it has
    // connected.
    QTRY_VERIFY_WITH_TIMEOUT(QAccessible::isActive(), 20000);
}

// A window being built tells the screen reader nothing: the controls'
// texts and showing reach it once, when the window shows, and the first
// question is not kept waiting behind them.
void TestSpokenUpdates::quietUntilTheWindowShows()
{
    countUpdates();
    Game game;
    startActive(game, 3, 5);
    QCoreApplication::sendPostedEvents();
    QVERIFY2(earlyUpdates.isEmpty(), qPrintable(earlyUpdates.join(u" | ")));
    qInfo("%d updates from the name box to the first question", allUpdates);
    QVERIFY2(allUpdates < 30, qPrintable(QString::number(allUpdates)));
}

// A box being built tells the screen reader nothing either: a caret set in
// its text field before it shows is taken, right after a click from the
// screen reader's review, for what the click did, and read in place of the
// box. Once it shows it speaks as any box; and a box that comes while the
// game's window is being built (the start's warning, an error report)
// keeps quiet with it.
void TestSpokenUpdates::boxQuietUntilItShows_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<bool>("windowBuilt");
    QTest::newRow("name box") << u"name"_s << false;
    QTest::newRow("new game's question") << u"question"_s << false;
    QTest::newRow("warning, the game's window being built") << u"warning"_s << true;
    QTest::newRow("error report, the game's window being built") << u"error"_s << true;
}

void TestSpokenUpdates::boxQuietUntilItShows()
{
    QFETCH(QString, box);
    QFETCH(bool, windowBuilt);
    boxEarlyUpdates.clear();
    boxShownUpdates.clear();
    QAccessible::installUpdateHandler(boxUpdate);
    std::unique_ptr<TavolaForm> building;
    if (windowBuilt) {
        building = std::make_unique<TavolaForm>();
        building->buildControls();
    }

    QtToolkit toolkit;
    bool answered = false;
    BoxCloser closer([&](QWidget *shown) {
        // Answered once it has the keyboard, as a player would.
        QTRY_VERIFY(QApplication::focusWidget()
                    && shown->isAncestorOf(QApplication::focusWidget()));
        QCoreApplication::sendPostedEvents();
        QTest::keyClicks(QApplication::focusWidget(), u"Ugo"_s);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        answered = true;
    });
    if (box == u"name")
        toolkit.inputBox(u"Come ti chiami?"_s);
    else if (box == u"question")
        toolkit.msgBox(u"INIZIAMO UNA NUOVA GARA  ?"_s, QMessageBox::Yes | QMessageBox::No,
                       QMessageBox::Question, QMessageBox::No, u"INIZIARE NUOVA GARA"_s);
    else if (box == u"warning")
        toolkit.msgBox(u"Attenzione: il record di questa partita non potrà essere registrato."_s,
                       QMessageBox::Ok, QMessageBox::Warning, QMessageBox::NoButton, QString());
    else
        toolkit.errorReport(u"Il file «/tmp/a.txt» non si può leggere."_s);
    QVERIFY(answered);
    QVERIFY2(boxEarlyUpdates.isEmpty(), qPrintable(boxEarlyUpdates.join(u" | ")));
    QVERIFY2(boxShownUpdates.contains(QAccessible::Focus),
             "the box that showed told nothing of its focus");
    // Each guard gone, the updates reach the handler they were held from.
    if (building) {
        building->show();
        QVERIFY(QTest::qWaitForWindowExposed(building.get()));
    }
    QVERIFY2(QAccessible::installUpdateHandler(nullptr) == &boxUpdate,
             "a guard kept its place in front of the handler");
}

// The bridge takes the updates again.
void TestSpokenUpdates::cleanup()
{
    QAccessible::installUpdateHandler(nullptr);
}

// cmdNext pressed after a verdict: the focus is in the box before the game
// clears it and names the new question. A screen reader that sees the box
// change while it lacks the focus takes it as read, and stays silent.
void TestSpokenUpdates::boxChangesAfterTheFocusArrives()
{
    Game game;
    startActive(game, 3, 5);
    game.answer(u"15"_s);
    QCOMPARE(QApplication::focusWidget(), cmdNext(game.form()));
    QCoreApplication::sendPostedEvents();
    recordUpdates();
    game.tk.scriptQuestion(2, 7);
    QTest::keyClick(cmdNext(game.form()), Qt::Key_Return);
    QCoreApplication::sendPostedEvents();

    QVERIFY2(updates.contains(u"name Quanto fa 2 per 7? (focused)"_s),
             qPrintable(updates.join(u" | ")));
    const qsizetype focus = updates.indexOf(u"focus txtAnswer"_s);
    QVERIFY2(focus >= 0, qPrintable(updates.join(u" | ")));
    for (qsizetype i = 0; i < updates.size(); ++i)
        if (updates[i].startsWith(u"text") || updates[i].startsWith(u"name"))
            QVERIFY2(i > focus && updates[i].endsWith(u"(focused)"),
                     qPrintable(updates.join(u" | ")));
}

// Back in the box after a verdict, Enter poses the next question with no
// focus event to bring the new name: the box is named anew all the same.
void TestSpokenUpdates::nameFollowsTheQuestionWithTheFocusInTheBox()
{
    Game game;
    startActive(game, 3, 5);
    game.answer(u"15"_s);
    txtAnswer(game.form())->setFocus(Qt::MouseFocusReason);
    // Whatever the focus move brought is done with.
    QCoreApplication::sendPostedEvents();
    recordUpdates();
    game.tk.scriptQuestion(1, 4);
    QTest::keyClick(txtAnswer(game.form()), Qt::Key_Return);
    QCoreApplication::sendPostedEvents();
    QCOMPARE(lblNum2(game.form())->text(), u"4");
    QVERIFY2(updates.contains(u"name Quanto fa 1 per 4? (focused)"_s),
             qPrintable(updates.join(u" | ")));
}

QTEST_MAIN(TestSpokenUpdates)
#include "tst_spokenupdates.moc"
