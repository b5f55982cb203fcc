// SPDX-FileCopyrightText: 2026 The Quizzolo authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "gamefixture.h"

#include <QInputMethodEvent>
#include <QProcess>
#include <QScreen>

using namespace Qt::StringLiterals;

// The real window on an X display, under a window manager: what a person
// sees, and what real keys do.
class TestWindowX11 : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { freshOwnRecordFolder(); }
    void windowOnScreen();
    void restoredClientAreaUnderWindowManager();
    void realKeysInTheAnswerBox();
};

namespace {

// Real key presses through the X server, to the window that has the focus.
void xdotool(const QStringList &arguments)
{
    QCOMPARE(QProcess::execute(u"xdotool"_s, arguments), 0);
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
    game.start(u"Mario"_s, 3, 7);
    game.answer(u"21"_s);
    TavolaForm *form = game.form();
    QVERIFY(QTest::qWaitForWindowExposed(form));
    // The X server has drawn the window once the question's colour shows.
    const QPoint beside = centralwidget(form)->mapToGlobal(QPoint(700, 500));
    QTRY_COMPARE(QColor(form->screen()->grabWindow(0).toImage().pixel(beside)),
                 QColor(60, 140, 150));

    const QPixmap screen = form->screen()->grabWindow(0);
    // The window alone, as it is shown to people who look the game up.
    QVERIFY(screen.copy(form->frameGeometry()).save(QStringLiteral(SCREENSHOT_PATH)));

    // The background picture stands at the top left of the client area.
    const QImage picture(u":/assets/background.gif"_s);
    const QImage shot = screen.toImage();
    for (QPoint p : {QPoint(10, 10), QPoint(100, 100), QPoint(190, 210)})
        QCOMPARE(QColor(shot.pixel(centralwidget(form)->mapToGlobal(p))), QColor(picture.pixel(p)));
    // Beside it, the colour of the question 3 x 7.
    QCOMPARE(QColor(shot.pixel(beside)), QColor(60, 140, 150));
}

// Restored, the client area (below the menu bar), not the frame, takes the
// design place and size; moved away, it goes back.
void TestWindowX11::restoredClientAreaUnderWindowManager()
{
    Game game;
    game.start(u"Mario"_s, 3, 7);
    TavolaForm *form = game.form();
    QVERIFY(QTest::qWaitForWindowExposed(form));
    QTRY_VERIFY2_WITH_TIMEOUT(form->frameGeometry().top() < form->geometry().top(),
                              "no window manager frames the window", 10000);
    const auto clientArea = [form] {
        return QRect(centralwidget(form)->mapToGlobal(QPoint(0, 0)), centralwidget(form)->size());
    };
    form->showNormal();
    QTRY_COMPARE(clientArea(), QRect(136, 88, 792, 554));
    // The title bar and the menu bar lie above the design place.
    QVERIFY(form->frameGeometry().top() < 88 - menubar(form)->height());

    MoveLog moves;
    form->installEventFilter(&moves);
    xdotool({u"windowmove"_s, QString::number(form->winId()), u"400"_s, u"300"_s});
    QTRY_VERIFY(moves.movedAway);
    QTRY_COMPARE(clientArea(), QRect(136, 88, 792, 554));
}

void TestWindowX11::realKeysInTheAnswerBox()
{
    Game game;
    game.start(u"Mario"_s, 3, 4);
    TavolaForm *form = game.form();
    QVERIFY(QTest::qWaitForWindowActive(form));
    QTRY_VERIFY(txtAnswer(form)->hasFocus());
    QList<int> passed; // KeyAscii as the game left it
    form->setKeyPressHandler([&, game = form->keyPressHandler()](qint16 KeyAscii) {
        passed.append(game(KeyAscii));
        return passed.last();
    });

    // Letters with a modifier held type nothing; Alt+N with cmdNext disabled
    // neither presses it nor types.
    xdotool({u"key"_s, u"--delay"_s, u"30"_s, u"1"_s, u"alt+a"_s, u"alt+n"_s, u"ctrl+alt+b"_s,
             u"super+c"_s, u"minus"_s, u"2"_s});
    QTRY_COMPARE(txtAnswer(form)->text(), u"12");
    QCOMPARE(passed, (QList<int>{'1', 0, '2'}));
    QCOMPARE(lblNum1(form)->text(), u"3");

    // A dead key and its letter compose "é", which is no digit.
    xdotool({u"key"_s, u"--delay"_s, u"30"_s, u"dead_acute"_s, u"e"_s, u"3"_s});
    QTRY_COMPARE(txtAnswer(form)->text(), u"123");
    QInputMethodEvent committed;
    committed.setCommitString(u"è4"_s);
    QCoreApplication::sendEvent(txtAnswer(form), &committed);
    QCOMPARE(txtAnswer(form)->text(), u"1234");

    // Keys that type nothing keep their editing roles.
    xdotool({u"key"_s, u"--delay"_s, u"30"_s, u"Left"_s, u"Delete"_s});
    QTRY_COMPARE(txtAnswer(form)->text(), u"123");
    xdotool({u"key"_s, u"--delay"_s, u"30"_s, u"Home"_s, u"Delete"_s, u"Right"_s, u"BackSpace"_s});
    QTRY_COMPARE(txtAnswer(form)->text(), u"3");
    xdotool({u"key"_s, u"--delay"_s, u"30"_s, u"ctrl+a"_s, u"ctrl+c"_s, u"End"_s, u"ctrl+v"_s});
    QTRY_COMPARE(txtAnswer(form)->text(), u"33");

    // Enter judges; Alt+N then presses the enabled cmdNext; Alt+X ends.
    xdotool({u"key"_s, u"Return"_s});
    QTRY_COMPARE(lblMessage(form)->text(), u"Sbagliato!! 12");
    game.tk.scriptQuestion(2, 5);
    xdotool({u"key"_s, u"alt+n"_s});
    QTRY_COMPARE(lblNum2(form)->text(), u"5");
    QCOMPARE(txtAnswer(form)->text(), QString());
    QVERIFY(game.tk.endStatuses.isEmpty());
    xdotool({u"key"_s, u"alt+x"_s});
    QTRY_COMPARE(game.tk.endStatuses, QList<int>{0});
}

QTEST_MAIN(TestWindowX11)
#include "tst_window_x11.moc"
