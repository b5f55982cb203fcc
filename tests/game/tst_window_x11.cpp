// SPDX-FileCopyrightText: 2026 The Quizzolo authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "gamefixture.h"
#include "ui/qttoolkit.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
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
    void newGameEveryWay_data();
    void newGameEveryWay();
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

void TestWindowX11::newGameEveryWay_data()
{
    QTest::addColumn<QStringList>("way"); // keys, or a click on the menu
    QTest::addColumn<QString>("answer"); // a key in the real box; "yes" for its Yes key
    QTest::addColumn<bool>("afterVerdict"); // the focus on cmdNext, not in the box

    const QStringList f10{u"F10"_s, u"Right"_s, u"Return"_s};
    const QStringList alt{u"alt"_s, u"Right"_s, u"Return"_s};
    const QStringList ctrlN{u"ctrl+n"_s};
    const QStringList click{u"click"_s};
    QTest::newRow("F10, Escape -> back in the box") << f10 << u"Escape"_s << false;
    QTest::newRow("F10, Enter on No -> back in the box") << f10 << u"Return"_s << false;
    QTest::newRow("F10, Escape after a verdict -> back on cmdNext") << f10 << u"Escape"_s << true;
    QTest::newRow("F10, Yes -> a new game") << f10 << u"yes"_s << false;
    QTest::newRow("Alt, Escape -> back in the box") << alt << u"Escape"_s << false;
    QTest::newRow("Alt, Enter on No after a verdict -> back on cmdNext")
            << alt << u"Return"_s << true;
    QTest::newRow("Alt, Yes -> a new game") << alt << u"yes"_s << false;
    QTest::newRow("Ctrl+N, Escape -> back in the box") << ctrlN << u"Escape"_s << false;
    QTest::newRow("Ctrl+N, Yes after a verdict -> a new game") << ctrlN << u"yes"_s << true;
    QTest::newRow("pointer, Enter on No -> back in the box") << click << u"Return"_s << false;
    QTest::newRow("pointer, Escape after a verdict -> back on cmdNext")
            << click << u"Escape"_s << true;
}

// However "nuovo" is reached and however its box is answered, the keyboard
// ends where the player was, and the next answer typed is judged.
void TestWindowX11::newGameEveryWay()
{
    QFETCH(QStringList, way);
    QFETCH(QString, answer);
    QFETCH(bool, afterVerdict);
    const bool yes = answer == u"yes";

    Game game;
    game.start(u"Mario"_s, 3, 4);
    TavolaForm *form = game.form();
    QVERIFY(QTest::qWaitForWindowActive(form));
    QTRY_VERIFY(txtAnswer(form)->hasFocus());
    if (afterVerdict) {
        xdotool({u"type"_s, u"12"_s});
        xdotool({u"key"_s, u"Return"_s});
        QTRY_VERIFY(cmdNext(form)->hasFocus());
    }
    QWidget *was = QApplication::focusWidget();

    // The box is the real one, answered by a real key once it has the keyboard.
    bool answered = false;
    QTimer poll;
    poll.setInterval(20);
    connect(&poll, &QTimer::timeout, this, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box || !box->isActiveWindow())
            return;
        poll.stop();
        const QString key = yes ? QKeySequence(box->button(QMessageBox::Yes)->shortcut()[0].key())
                                          .toString()
                                          .toLower()
                                : answer;
        xdotool({u"key"_s, key});
    });
    game.tk.answerOwn
            = [&](const FakeToolkit::Box &box) -> std::optional<QMessageBox::StandardButton> {
        if (box.title != u"INIZIARE NUOVA GARA")
            return std::nullopt;
        poll.start();
        QtToolkit real;
        const auto pressed = real.msgBox(box.prompt, box.buttons, box.icon, box.defaultButton,
                                         box.title, box.spokenTitle);
        answered = true;
        return pressed;
    };
    // The question of the new game, or the next one after the verdict.
    const bool nextQuestion = yes || afterVerdict;
    if (yes)
        game.tk.scriptStart(u"Lia"_s);
    if (nextQuestion)
        game.tk.scriptQuestion(2, 5);

    if (way == QStringList{u"click"_s}) {
        const QPoint at
                = menubar(form)->mapToGlobal(menubar(form)->actionGeometry(Next(form)).center());
        xdotool({u"mousemove"_s, QString::number(at.x()), QString::number(at.y()), u"click"_s,
                 u"1"_s});
    } else {
        xdotool(QStringList{u"key"_s, u"--delay"_s, u"50"_s} + way);
    }
    QTRY_VERIFY(answered);

    if (yes) {
        QTRY_VERIFY(game.form() && game.form() != form);
        form = game.form();
        QVERIFY(QTest::qWaitForWindowActive(form));
        QTRY_VERIFY(txtAnswer(form)->hasFocus());
    } else {
        QTRY_VERIFY(form->isActiveWindow());
        QTRY_COMPARE(QApplication::focusWidget(), was);
        if (afterVerdict) {
            xdotool({u"key"_s, u"Return"_s});
            QTRY_VERIFY(txtAnswer(form)->hasFocus());
        }
    }
    QTRY_COMPARE(lblNum2(form)->text(), nextQuestion ? u"5"_s : u"4"_s);
    xdotool({u"type"_s, nextQuestion ? u"10"_s : u"12"_s});
    xdotool({u"key"_s, u"Return"_s});
    QTRY_COMPARE(lblMessage(form)->text(), u"Esatto, è incredibile!!!");
    QCOMPARE(lblScore2(form)->text(), afterVerdict && !yes ? u"2"_s : u"1"_s);
    QVERIFY2(game.tk.unexpected.isEmpty(), qPrintable(game.tk.unexpected.join(u'|')));
    QVERIFY(game.tk.endStatuses.isEmpty());
    QVERIFY(game.tk.fractions.isEmpty());
}

QTEST_MAIN(TestWindowX11)
#include "tst_window_x11.moc"
