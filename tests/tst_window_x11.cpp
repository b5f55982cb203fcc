// SPDX-FileCopyrightText: 2026 The Quizzolo authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "gamefixture.h"

#include <QInputMethodEvent>
#include <QProcess>
#include <QScreen>

// The real window on an X display, under a window manager: what a person
// sees, and what real keys do.
class TestWindowX11 : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { freshDataDir(); }
    void windowOnScreen();
    void restoredClientAreaUnderWindowManager();
    void realKeysInTheAnswerBox();
};

namespace {

// Real key presses through the X server, to the window that has the focus.
void xdotool(const QStringList &arguments)
{
    QCOMPARE(QProcess::execute(u"xdotool"_qs, arguments), 0);
}

// Whether the window was seen away from its place.
struct MoveLog : QObject
{
    bool movedAway = false;
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Move)
            movedAway |= static_cast<QWidget *>(watched)->geometry().topLeft().y() > 200;
        return false;
    }
};

} // namespace

void TestWindowX11::windowOnScreen()
{
    Game game;
    game.start(u"Mario"_qs, 3, 7);
    game.answer(u"21"_qs);
    TavolaForm *form = game.form();
    QVERIFY(QTest::qWaitForWindowExposed(form));
    // The X server has drawn the window once the question's colour shows.
    const QPoint beside = form->centralwidget->mapToGlobal(QPoint(700, 500));
    QTRY_COMPARE(QColor(form->screen()->grabWindow(0).toImage().pixel(beside)),
                 QColor(60, 140, 150));

    const QPixmap screen = form->screen()->grabWindow(0);
    // The window alone, as it is shown to people who look the game up.
    QVERIFY(screen.copy(form->frameGeometry()).save(QStringLiteral(SCREENSHOT_PATH)));

    // The background picture stands at the top left of the client area.
    const QImage picture(u":/assets/background.gif"_qs);
    const QImage shot = screen.toImage();
    for (QPoint p : {QPoint(10, 10), QPoint(100, 100), QPoint(190, 210)})
        QCOMPARE(QColor(shot.pixel(form->centralwidget->mapToGlobal(p))), QColor(picture.pixel(p)));
    // Beside it, the colour of the question 3 x 7.
    QCOMPARE(QColor(shot.pixel(beside)), QColor(60, 140, 150));
}

// Restored, the client area (below the menu bar), not the frame, takes the
// design place and size; moved away, it goes back.
void TestWindowX11::restoredClientAreaUnderWindowManager()
{
    Game game;
    game.start(u"Mario"_qs, 3, 7);
    TavolaForm *form = game.form();
    QVERIFY(QTest::qWaitForWindowExposed(form));
    QTRY_VERIFY2_WITH_TIMEOUT(form->frameGeometry().top() < form->geometry().top(),
                              "no window manager frames the window", 10000);
    const auto clientArea = [form] {
        return QRect(form->centralwidget->mapToGlobal(QPoint(0, 0)), form->centralwidget->size());
    };
    form->showNormal();
    QTRY_COMPARE(clientArea(), QRect(136, 88, 792, 554));
    // The title bar and the menu bar lie above the design place.
    QVERIFY(form->frameGeometry().top() < 88 - form->menubar->height());

    MoveLog moves;
    form->installEventFilter(&moves);
    xdotool({u"windowmove"_qs, QString::number(form->winId()), u"400"_qs, u"300"_qs});
    QTRY_VERIFY(moves.movedAway);
    QTRY_COMPARE(clientArea(), QRect(136, 88, 792, 554));
}

void TestWindowX11::realKeysInTheAnswerBox()
{
    Game game;
    game.start(u"Mario"_qs, 3, 4);
    TavolaForm *form = game.form();
    QVERIFY(QTest::qWaitForWindowActive(form));
    QTRY_VERIFY(form->txtAnswer->hasFocus());
    QList<int> passed; // KeyAscii as the game left it
    connect(form, &TavolaForm::txtAnswerKeyPress, this,
            [&](qint16 &KeyAscii) { passed.append(KeyAscii); });

    // Letters with a modifier held type nothing; Alt+N with cmdNext disabled
    // neither presses it nor types.
    xdotool({u"key"_qs, u"--delay"_qs, u"30"_qs, u"1"_qs, u"alt+a"_qs, u"alt+n"_qs,
             u"ctrl+alt+b"_qs, u"super+c"_qs, u"minus"_qs, u"2"_qs});
    QTRY_COMPARE(form->txtAnswer->text(), u"12");
    QCOMPARE(passed, (QList<int>{'1', 0, '2'}));
    QCOMPARE(form->lblNum1->text(), u"3");

    // A dead key and its letter compose "é", which is no digit.
    xdotool({u"key"_qs, u"--delay"_qs, u"30"_qs, u"dead_acute"_qs, u"e"_qs, u"3"_qs});
    QTRY_COMPARE(form->txtAnswer->text(), u"123");
    QInputMethodEvent committed;
    committed.setCommitString(u"è4"_qs);
    QCoreApplication::sendEvent(form->txtAnswer, &committed);
    QCOMPARE(form->txtAnswer->text(), u"1234");

    // Keys that type nothing keep their editing roles.
    xdotool({u"key"_qs, u"--delay"_qs, u"30"_qs, u"Left"_qs, u"Delete"_qs});
    QTRY_COMPARE(form->txtAnswer->text(), u"123");
    xdotool({u"key"_qs, u"--delay"_qs, u"30"_qs, u"Home"_qs, u"Delete"_qs, u"Right"_qs,
             u"BackSpace"_qs});
    QTRY_COMPARE(form->txtAnswer->text(), u"3");
    xdotool({u"key"_qs, u"--delay"_qs, u"30"_qs, u"ctrl+a"_qs, u"ctrl+c"_qs, u"End"_qs,
             u"ctrl+v"_qs});
    QTRY_COMPARE(form->txtAnswer->text(), u"33");

    // Enter judges; Alt+N then presses the enabled cmdNext; Alt+X ends.
    xdotool({u"key"_qs, u"Return"_qs});
    QTRY_COMPARE(form->lblMessage->text(), u"Sbagliato!! 12");
    game.tk.scriptQuestion(2, 5);
    xdotool({u"key"_qs, u"alt+n"_qs});
    QTRY_COMPARE(form->lblNum2->text(), u"5");
    QCOMPARE(form->txtAnswer->text(), QString());
    QVERIFY(game.tk.endStatuses.isEmpty());
    xdotool({u"key"_qs, u"alt+x"_qs});
    QTRY_COMPARE(game.tk.endStatuses, QList<int>{0});
}

QTEST_MAIN(TestWindowX11)
#include "tst_window_x11.moc"
