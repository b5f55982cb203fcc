// SPDX-FileCopyrightText: 2026 The Quizzolo authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "gamefixture.h"

#include <QAccessible>
#include <QAccessibleEvent>
#include <QTest>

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
