// SPDX-FileCopyrightText: 2026 The Quizzolo authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "gamefixture.h"

#include <QAccessible>
#include <QTest>

using namespace Qt::StringLiterals;

// What a screen reader hears: the focused control's accessible name and
// description, read when the focus moves there or its name changes. (The
// announcements themselves are checked on the real accessibility bus by the
// end-to-end tests; offscreen Qt has no accessibility bridge to send them.)
class TestSpoken : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { freshOwnRecordFolder(); }
    void questionAndVerdictOnTheFocusedControl();
    void questionPosedWithFocusInTheBox();
    void timeLeftWhenThePlayerComesBackToTheBox();
    void clockTicksChangeNothingThatIsRead();
    void timeLeftInWords_data();
    void timeLeftInWords();
    void statusBarSaysTimeAndRecord_data();
    void statusBarSaysTimeAndRecord();
};

namespace {

// What the focused control says, as "name | description".
QString focusedSays()
{
    QWidget *focused = QApplication::focusWidget();
    if (!focused)
        return u"<no focus>"_s;
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(focused);
    return iface->text(QAccessible::Name) + u" | "_s + iface->text(QAccessible::Description);
}

void startActive(Game &game, int first, int second)
{
    game.start(u"Ugo"_s, first, second);
    QVERIFY(QTest::qWaitForWindowActive(game.form()));
    QTRY_COMPARE(QApplication::focusWidget(), txtAnswer(game.form()));
}

} // namespace

void TestSpoken::questionAndVerdictOnTheFocusedControl()
{
    Game game;
    startActive(game, 3, 5);
    TavolaForm *form = game.form();
    QTRY_COMPARE(focusedSays(), u"Quanto fa 3 per 5? | scrivi qui il prodotto e premi Invio");

    game.answer(u"15"_s);
    QCOMPARE(QApplication::focusWidget(), cmdNext(form));
    QTRY_COMPARE(focusedSays(),
                 u"Esatto, è incredibile!!! Esatte 1, errate 0, totali 1. Nuovo calcolo | "
                 u"Invio");
    QCOMPARE(cmdNext(form)->toolTip(), u"Go"); // the tooltip shown stays as designed

    game.tk.scriptQuestion(2, 7);
    QTest::keyClick(cmdNext(form), Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), txtAnswer(form));
    QTRY_COMPARE(focusedSays(), u"Quanto fa 2 per 7? | scrivi qui il prodotto e premi Invio");

    game.answer(u"9"_s);
    QTRY_COMPARE(focusedSays(),
                 u"Sbagliato!! 14. Esatte 1, errate 1, totali 2. Nuovo calcolo | "
                 u"Invio");
    QCOMPARE(cmdNext(form)->text(), u"&Nuovo calcolo"); // the caption stays
}

// Back in the box after a verdict, Enter poses the next question without
// moving the focus: the box's name follows the question all the same.
void TestSpoken::questionPosedWithFocusInTheBox()
{
    Game game;
    startActive(game, 3, 5);
    TavolaForm *form = game.form();
    game.answer(u"15"_s);
    txtAnswer(form)->setFocus(Qt::MouseFocusReason);
    game.tk.scriptQuestion(1, 4);
    QTest::keyClick(txtAnswer(form), Qt::Key_Return);
    QCOMPARE(lblNum2(form)->text(), u"4");
    QCOMPARE(QApplication::focusWidget(), txtAnswer(form));
    QTRY_VERIFY2(focusedSays().startsWith(u"Quanto fa 1 per 4? | "), qPrintable(focusedSays()));
}

void TestSpoken::timeLeftWhenThePlayerComesBackToTheBox()
{
    Game game;
    startActive(game, 3, 5);
    TavolaForm *form = game.form();
    game.ticks(75);
    QCOMPARE(lblconto(form)->text(), u"00:13:45");
    // Tab from the answer box goes round to cmdExit, then back.
    QTest::keyClick(txtAnswer(form), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), Command1(form));
    // The hidden focus stop says what it is, not its design name.
    QCOMPARE(focusedSays(),
             u"Nessun comando | un tasto nascosto che non fa nulla: Tab porta a Exit e alla "
             u"risposta");
    QTest::keyClick(Command1(form), Qt::Key_Tab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), txtAnswer(form));
    QTRY_COMPARE(focusedSays(),
                 u"Quanto fa 3 per 5? | scrivi qui il prodotto e premi Invio. "
                 u"Restano 13 minuti e 45 secondi. Per una nuova gara, Ctrl+N oppure F10");
    // A question posed by the game itself stays short.
    game.answer(u"15"_s);
    game.tk.scriptQuestion(2, 2);
    QTest::keyClick(cmdNext(form), Qt::Key_Return);
    QTRY_COMPARE(focusedSays(), u"Quanto fa 2 per 2? | scrivi qui il prodotto e premi Invio");
}

// The clock changes every second; what the focused control says does not.
void TestSpoken::clockTicksChangeNothingThatIsRead()
{
    Game game;
    startActive(game, 3, 5);
    // The spoken texts are brought up to date by queued calls: each reading
    // after them.
    QCoreApplication::sendPostedEvents();
    const QString before = focusedSays();
    QVERIFY2(before.startsWith(u"Quanto fa 3 per 5?"), qPrintable(before));
    game.ticks(5);
    QCoreApplication::sendPostedEvents();
    QCOMPARE(QApplication::focusWidget(), txtAnswer(game.form()));
    QCOMPARE(focusedSays(), before);
}

// One minute and one second are said as such: Qt's plural forms, from the
// game's Italian catalogue.
void TestSpoken::timeLeftInWords_data()
{
    QTest::addColumn<int>("ticks");
    QTest::addColumn<QString>("said");
    QTest::newRow("900 s -> 15 minuti e 0 secondi") << 0 << u"Restano 15 minuti e 0 secondi."_s;
    QTest::newRow("61 s -> 1 minuto e 1 secondo") << 839 << u"Restano 1 minuto e 1 secondo."_s;
    QTest::newRow("120 s -> 2 minuti e 0 secondi") << 780 << u"Restano 2 minuti e 0 secondi."_s;
    QTest::newRow("59 s -> 0 minuti e 59 secondi") << 841 << u"Restano 0 minuti e 59 secondi."_s;
    QTest::newRow("1 s -> 0 minuti e 1 secondo") << 899 << u"Restano 0 minuti e 1 secondo."_s;
}

void TestSpoken::timeLeftInWords()
{
    QFETCH(int, ticks);
    QFETCH(QString, said);
    Game game;
    game.start(u"Ugo"_s, 3, 5);
    game.ticks(ticks);
    QAccessibleInterface *timeLeft = QAccessible::queryAccessibleInterface(
            game.form()->findChild<QWidget *>(u"statusTimeLeft"_s));
    QVERIFY(timeLeft);
    QCOMPARE(timeLeft->text(QAccessible::Name), said);
}

void TestSpoken::statusBarSaysTimeAndRecord_data()
{
    QTest::addColumn<QByteArray>("record"); // a.txt, n.txt
    QTest::addColumn<QByteArray>("holder");
    QTest::addColumn<QString>("said");
    QTest::newRow("a record -> holder and points") << QByteArray("25\r\n") << QByteArray("Zeno\r\n")
                                                   << u"Il record è di Zeno, con 25 punti."_s;
    QTest::newRow("no record yet -> said so")
            << QByteArray() << QByteArray() << u"Non c'è ancora un record."_s;
    QTest::newRow("a record without a holder -> the points")
            << QByteArray("7\r\n") << QByteArray() << u"Il record è di 7 punti."_s;
    QTest::newRow("one point -> its singular") << QByteArray("1\r\n") << QByteArray("Zeno\r\n")
                                               << u"Il record è di Zeno, con 1 punto."_s;
    QTest::newRow("one point without a holder -> its singular")
            << QByteArray("1\r\n") << QByteArray() << u"Il record è di 1 punto."_s;
    QTest::newRow("a file holding no plain number -> said as it is")
            << QByteArray("01\r\n") << QByteArray("Zeno\r\n")
            << u"Il record è di Zeno, con 01 punti."_s;
}

// A screen reader's status-bar command finds the time left and the record
// in words; the screen shows nothing of them.
void TestSpoken::statusBarSaysTimeAndRecord()
{
    QFETCH(QByteArray, record);
    QFETCH(QByteArray, holder);
    QFETCH(QString, said);
    const QString dir = freshOwnRecordFolder();
    QVERIFY(QDir().mkpath(dir));
    WRITE_BYTES(dir + u"a.txt"_s, record);
    WRITE_BYTES(dir + u"n.txt"_s, holder);
    Game game;
    startActive(game, 3, 5);
    TavolaForm *form = game.form();
    game.ticks(75);

    QList<QAccessibleInterface *> bars;
    for (QWidget *w : form->findChildren<QWidget *>())
        if (QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(w))
            if (iface->role() == QAccessible::StatusBar)
                bars.append(iface);
    QCOMPARE(bars.size(), 1);
    QAccessibleInterface *bar = bars.first();
    QVERIFY(!bar->state().invisible);
    QStringList items;
    for (int i = 0; i < bar->childCount(); ++i)
        items.append(bar->child(i)->text(QAccessible::Name));
    QCOMPARE(items, (QStringList{u"Restano 13 minuti e 45 secondi."_s, said}));

    // The window looks the same with the status bar taken away.
    const QImage shown = form->grab().toImage();
    static_cast<QWidget *>(bar->object())->hide();
    QCOMPARE(form->grab().toImage(), shown);
}

QTEST_MAIN(TestSpoken)
#include "tst_spoken.moc"
