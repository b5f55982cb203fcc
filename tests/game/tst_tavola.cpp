// SPDX-FileCopyrightText: 2026 The Quizzolo authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "gamefixture.h"

#include <QMenuBar>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <memory>

using namespace Qt::StringLiterals;

// Plays the game through its real window, with a FakeToolkit in place of the message boxes, the
// random draws and the program's end. A test queues what the boxes will answer and which question
// comes next, then presses keys or buttons, and last compares the labels, the round's counts and
// the boxes the fake has recorded. Boxes are answered inside the call that opens them, so
// everything a step needs has to be queued before that step. Every test gets a Game of its own
// from init(), and cleanup() checks it for boxes nobody expected before it is destroyed.
Q_DECLARE_METATYPE(QList<float>)

class TestTavola : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { freshOwnRecordFolder(); }
    void init();
    void cleanup();

    void startSequence_data();
    void startSequence();
    void windowShownOnlyAfterGreeting();

    void posing();
    void newQuestionClearsAnswerAndVerdict();

    void keyFilter_data();
    void keyFilter();
    void fifthCharacterRefused();

    void judging_data();
    void judging();
    void enterTwiceJudgesOnceThenPoses();
    void enterAfterVerdictNeverJudgesAgain();
    void pastedAnswerIsJudgedByItsLeadingNumber_data();
    void pastedAnswerIsJudgedByItsLeadingNumber();

    void nuovoAnsweredNo();
    void nuovoFromTheKeyboard_data();
    void nuovoFromTheKeyboard();
    void menuBarShowsTheKeyboardItem_data();
    void menuBarShowsTheKeyboardItem();
    void newGameStartsWithNoAnswerInPlay();
    void firstLoadUsesTheStartsReading();
    void nuovoAnsweredYes();
    void ciaoMenuChangesNothing();
    void exitAndClose_data();
    void exitAndClose();

private:
    void start(const QString &name, int first, int second) { game->start(name, first, second); }
    void answer(const QString &typed) { game->answer(typed); }
    TavolaForm *form() const { return game->form(); }

    // Owns the toolkit and the Tavola that tk and tavola point into, so both pointers hold only
    // from init() until cleanup() resets it.
    std::unique_ptr<Game> game;
    FakeToolkit *tk = nullptr;
    Tavola *tavola = nullptr;
};

// QtTest calls this before each test function and again before each data row, so no row sees the
// window, counts or queued answers of another.
void TestTavola::init()
{
    game = std::make_unique<Game>();
    tk = &game->tk;
    tavola = &game->tavola;
}

void TestTavola::cleanup()
{
    // Read before the reset, since tk points into the Game that the reset destroys.
    QVERIFY2(tk->unexpected.isEmpty(), qPrintable(tk->unexpected.join(u" | ")));
    game.reset();
}

// The name goes into the greeting untrimmed: an empty one leaves the space before it and the space
// after it side by side.
void TestTavola::startSequence_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("Mario -> greeting with Mario") << "Mario";
    QTest::newRow("empty (Cancel) -> two leading spaces") << "";
    QTest::newRow("blanks around -> kept as typed") << "  Anna  ";
}

void TestTavola::startSequence()
{
    QFETCH(QString, name);
    start(name, 2, 3);

    // One box for the name, one for the greeting, in that order; a box more or less shifts the
    // indexes below.
    QCOMPARE(tk->boxes.size(), 2);
    QCOMPARE(tk->boxes[0].kind, u"input");
    QCOMPARE(tk->boxes[0].prompt, u"Come ti chiami?");
    QCOMPARE(tk->boxes[1].kind, u"msg");
    QCOMPARE(tk->boxes[1].prompt, u" "_s + name + u" vediamo se sei un vero campione  "_s);
    QCOMPARE(tk->boxes[1].buttons, QMessageBox::Ok);
    QVERIFY(tk->boxes[1].title.isEmpty());

    QCOMPARE(lblnome1(form())->text(), name);
    // Set while the window was hidden, the name still fits its label.
    QCOMPARE(lblnome1(form())->size(), lblnome1(form())->sizeHint());
    QCOMPARE(tavola->round().correctCount(), 0);
    QCOMPARE(tavola->round().wrongCount(), 0);
    // The label's fifteen minutes and the round's 900 seconds are the same value, read once from
    // the window and once from the rules.
    QCOMPARE(lblconto(form())->text(), u"00:15:00");
    QCOMPARE(tavola->round().secondsLeft(), 900);
    QVERIFY(tavola->round().clockRunning());
    QVERIFY(form()->isVisible());
    QVERIFY(form()->isMaximized());
    QCOMPARE(form()->windowTitle(), u"Giocare con la tavola pitagorica");
    // The first question comes with the activation, without any click.
    QCOMPARE(lblNum1(form())->text(), u"2");
    QCOMPARE(lblNum2(form())->text(), u"3");
    QVERIFY(!cmdNext(form())->isEnabled());
    QCOMPARE(form()->focusWidget(), txtAnswer(form()));
}

// The boxes open inside show(), so what the window looks like at that time can be seen only from
// hooks the fake runs while a box is open.
void TestTavola::windowShownOnlyAfterGreeting()
{
    tk->scriptStart(u"Lia"_s);
    tk->scriptQuestion(1, 1);
    QList<bool> visibleDuringBoxes;
    // Also checks that no tick can come while the name is asked.
    bool timerRunningDuringNameBox = true;
    // Has to be set before show(), which returns only when both boxes are done. The hook of the
    // name box puts the greeting's hook in its place, so each box adds one entry to the list.
    tk->duringNextBox = [&] {
        QVERIFY(tavola->form());
        visibleDuringBoxes.append(tavola->form()->isVisible());
        timerRunningDuringNameBox = tavola->round().clockRunning();
        tk->duringNextBox = [&] { visibleDuringBoxes.append(tavola->form()->isVisible()); };
    };
    tavola->show();
    // Two entries, both false: this also proves that both hooks ran, as a missing one would leave
    // the list shorter.
    QCOMPARE(visibleDuringBoxes, QList<bool>({false, false}));
    // The flag begins as true, so a hook that never ran would fail here too.
    QVERIFY(!timerRunningDuringNameBox);
    QVERIFY(form()->isVisible());
}

// The draw and the tint are the round's (tst_round); here, cmdNext draws
// anew from a fresh seed and the window shows what the round posed.
void TestTavola::posing()
{
    start(u"Ugo"_s, 1, 1);
    answer(u"1"_s);
    // Taken after the start and the answer, so that only the press of cmdNext is counted below.
    const int reseedsBefore = tk->reseeds;
    // A first factor of 0 is drawn again.
    for (float f : {0.1f, 0.2f, 0.8f, 0.7f})
        tk->fractions.enqueue(f);
    QTest::keyClick(txtAnswer(form()), Qt::Key_Return); // presses cmdNext

    // All four fractions are used up, so the draw took the extra one for the refused factor and no
    // question came from elsewhere.
    QVERIFY(tk->fractions.isEmpty());
    QCOMPARE(tk->reseeds, reseedsBefore + 1);
    QCOMPARE(lblNum1(form())->text(), u"3");
    QCOMPARE(lblNum2(form())->text(), u"7");
    QCOMPARE(tavola->round().product(), 21);
    // The tint follows the factors 3 and 7: 60 and 140 are twenty times each, 150 is fifty times
    // the first. The question 1 by 5 in the next test gives 20, 100, 50 in the same way.
    QCOMPARE(form()->backColor(), QColor(60, 140, 150));
    QVERIFY(!cmdNext(form())->isEnabled());
    QCOMPARE(form()->focusWidget(), txtAnswer(form()));
}

void TestTavola::newQuestionClearsAnswerAndVerdict()
{
    start(u"Ugo"_s, 2, 4);
    // Wrong on purpose, 2 by 4 being 8: only a wrong answer turns the window black, so the new
    // tint below is seen to replace it.
    answer(u"9"_s);
    QCOMPARE(form()->backColor(), QColor(Qt::black));
    QVERIFY(!lblMessage(form())->text().isEmpty());

    tk->scriptQuestion(1, 5);
    cmdNext(form())->click();
    QCOMPARE(txtAnswer(form())->text(), QString());
    QCOMPARE(lblMessage(form())->text(), QString());
    QCOMPARE(form()->backColor(), QColor(20, 100, 50));
}

// Each row must leave at least one character in the box, because keyFilter() then chops one off
// the expected text.
void TestTavola::keyFilter_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("inBox");
    QTest::newRow("digits -> kept") << "1234"
                                    << "1234";
    QTest::newRow("letters -> dropped") << "a1b"
                                        << "1";
    QTest::newRow("minus -> dropped") << "-5"
                                      << "5";
    QTest::newRow("point -> dropped") << "1.5"
                                      << "15";
    QTest::newRow("space -> dropped") << " 7"
                                      << "7";
}

void TestTavola::keyFilter()
{
    QFETCH(QString, typed);
    QFETCH(QString, inBox);
    start(u"Ugo"_s, 1, 1);
    QTest::keyClicks(txtAnswer(form()), typed);
    // Escape must neither clear the box nor type into it.
    QTest::keyClick(txtAnswer(form()), Qt::Key_Escape);
    QCOMPARE(txtAnswer(form())->text(), inBox);

    QTest::keyClick(txtAnswer(form()), Qt::Key_Backspace);
    QCOMPARE(txtAnswer(form())->text(), inBox.chopped(1));
    // Editing keys that type nothing keep working.
    QTest::keyClick(txtAnswer(form()), Qt::Key_Home);
    // Home puts the caret in front, so Delete takes the first character: "1234" is "123" after
    // Backspace and "23" after this. With one digit the box is already empty and stays so.
    QTest::keyClick(txtAnswer(form()), Qt::Key_Delete);
    QCOMPARE(txtAnswer(form())->text(), inBox.chopped(1).mid(1));
}

void TestTavola::fifthCharacterRefused()
{
    start(u"Ugo"_s, 1, 1);
    QTest::keyClicks(txtAnswer(form()), u"12345"_s);
    QCOMPARE(txtAnswer(form())->text(), u"1234");
}

// What the window shows of a verdict; the judging rules have their own
// table beside the rules.
void TestTavola::judging_data()
{
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("second");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("verdict");
    QTest::addColumn<bool>("black");
    QTest::newRow("3x4, 12 -> right") << 3 << 4 << "12" << u"Esatto, è incredibile!!!"_s << false;
    // The verdict on a wrong answer carries the right product, here 12, not what was typed.
    QTest::newRow("3x4, 21 -> Sbagliato!! 12") << 3 << 4 << "21"
                                               << "Sbagliato!! 12" << true;
}

void TestTavola::judging()
{
    QFETCH(int, first);
    QFETCH(int, second);
    QFETCH(QString, typed);
    QFETCH(QString, verdict);
    QFETCH(bool, black);

    start(u"Ugo"_s, first, second);
    // Kept before answering, as a right answer must leave the question's tint alone while a wrong
    // one paints over it with black.
    const QColor questionColour = form()->backColor();
    answer(typed);

    QCOMPARE(lblMessage(form())->text(), verdict);
    QCOMPARE(form()->backColor(), black ? QColor(Qt::black) : questionColour);
    QCOMPARE(lblScore(form())->text(), black ? u"0" : u"1");
    QCOMPARE(lblScore1(form())->text(), black ? u"1" : u"0");
    // lblScore counts the right answers, lblScore1 the wrong ones and lblScore2 both together,
    // which is why the last is 1 in either row.
    QCOMPARE(lblScore2(form())->text(), u"1");
    QVERIFY(cmdNext(form())->isEnabled());
    // The verdict moves the focus to cmdNext, so the next Enter poses a question instead of
    // judging again.
    QCOMPARE(form()->focusWidget(), cmdNext(form()));
}

void TestTavola::enterTwiceJudgesOnceThenPoses()
{
    start(u"Ugo"_s, 3, 4);
    QTest::keyClicks(txtAnswer(form()), u"12"_s);
    QTest::keyClick(txtAnswer(form()), Qt::Key_Enter); // numpad Enter
    // Queued between the two presses: the first one only judges, the second one takes this
    // question.
    tk->scriptQuestion(2, 2);
    // The focus is now on cmdNext: the second Enter lands there.
    QTest::keyClick(form()->focusWidget(), Qt::Key_Return);

    // Still one answer judged, while the product of 4 shows that the second Enter did pose 2 by 2.
    QCOMPARE(lblScore2(form())->text(), u"1");
    QCOMPARE(tavola->round().product(), 4);
    QCOMPARE(lblMessage(form())->text(), QString());
    QVERIFY(!cmdNext(form())->isEnabled());
}

// Back in the box after the verdict, Enter presses the default button.
void TestTavola::enterAfterVerdictNeverJudgesAgain()
{
    start(u"Ugo"_s, 1, 2);
    answer(u"2"_s);
    txtAnswer(form())->setFocus();
    QTest::keyClick(txtAnswer(form()), Qt::Key_5);
    // The box still takes digits after a verdict. Were the next Enter to judge, this 25 would
    // count as a second answer and lblScore2 would say 2.
    QCOMPARE(txtAnswer(form())->text(), u"25");
    tk->scriptQuestion(1, 3);
    QTest::keyClick(txtAnswer(form()), Qt::Key_Return);
    QCOMPARE(lblScore2(form())->text(), u"1");
    QCOMPARE(tavola->round().product(), 3);
    QCOMPARE(txtAnswer(form())->text(), QString());
}

void TestTavola::pastedAnswerIsJudgedByItsLeadingNumber_data()
{
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("verdict");
    const QString wrong = u"Sbagliato!! 6"_s;
    // The box keeps four characters of a paste; the judging of longer
    // numbers is the round's (tst_round).
    QTest::newRow("'9e99' -> wrong, no overflow") << u"9e99"_s << wrong;
    // 65542 is 65536 + 6, so a number cut to sixteen bits would come out as 6, the right answer to
    // 2 by 3. The box cuts it to 6554 first, which is plainly wrong.
    QTest::newRow("'65542' -> its 6554, wrong") << u"65542"_s << wrong;
    QTest::newRow("'6abc' -> its leading 6, right") << u"6abc"_s << u"Esatto, è incredibile!!!"_s;
}

void TestTavola::pastedAnswerIsJudgedByItsLeadingNumber()
{
    QFETCH(QString, pasted);
    QFETCH(QString, verdict);
    start(u"Ugo"_s, 2, 3);
    // setText() brings the text in whole, past the filter that drops letters key by key, but the
    // box's limit of four characters still holds.
    txtAnswer(form())->setText(pasted);
    QTest::keyClick(txtAnswer(form()), Qt::Key_Return);
    QCOMPARE(lblMessage(form())->text(), verdict);
    // A text that is no plain number must give a verdict, not end the game.
    QVERIFY(tk->endStatuses.isEmpty());
}

void TestTavola::nuovoAnsweredNo()
{
    start(u"Ugo"_s, 2, 3);
    answer(u"6"_s);
    // The window's address is kept to show that No leaves the very same window in place, not a new
    // one with the same name and score.
    TavolaForm *before = form();
    tk->msgAnswers.enqueue(QMessageBox::No);
    Next(form())->trigger();

    const auto &box = tk->boxes.last();
    QCOMPARE(box.prompt, u"INIZIAMO UNA NUOVA GARA  ?");
    QCOMPARE(box.buttons, QMessageBox::Yes | QMessageBox::No);
    QCOMPARE(box.icon, QMessageBox::Question);
    // With No as the default, an Enter pressed by mistake keeps the game going.
    QCOMPARE(box.defaultButton, QMessageBox::No);
    QCOMPARE(box.title, u"INIZIARE NUOVA GARA");
    QCOMPARE(form(), before);
    QCOMPARE(lblScore(form())->text(), u"1");
    QCOMPARE(lblnome1(form())->text(), u"Ugo");
}

void TestTavola::nuovoFromTheKeyboard_data()
{
    QTest::addColumn<QStringList>("keys");
    QTest::newRow("Ctrl+N in the answer box -> asked") << QStringList{u"Ctrl+N"_s};
    QTest::newRow("F10, Right to nuovo, Enter -> asked")
            << QStringList{u"F10"_s, u"Right"_s, u"Return"_s};
    QTest::newRow("Alt, Right to nuovo, Enter -> asked")
            << QStringList{u"Alt"_s, u"Right"_s, u"Return"_s};
}

// A player without a pointer starts a new game too.
void TestTavola::nuovoFromTheKeyboard()
{
    QFETCH(QStringList, keys);
    start(u"Ugo"_s, 2, 3);
    // Shortcuts and the move of the focus into the menu bar work only in the active window.
    QVERIFY(QTest::qWaitForWindowActive(form()));
    tk->msgAnswers.enqueue(QMessageBox::No);
    // Each key goes where a keyboard would send it at that moment: to an open popup first, then to
    // the focused control, then to the window. The target is looked up anew for every key, because
    // F10 and Alt move the focus.
    for (const QString &key : std::as_const(keys)) {
        const QKeyCombination pressed = QKeySequence::fromString(key)[0];
        QWidget *popup = QApplication::activePopupWidget();
        QWidget *target = popup
                ? popup
                : (QApplication::focusWidget() ? QApplication::focusWidget() : form());
        // Alt alone opens the menu bar on its release, so it is sent as a press with the modifier
        // and a release without it.
        if (pressed.key() == Qt::Key_Alt) {
            QTest::keyPress(target, Qt::Key_Alt, Qt::AltModifier);
            QTest::keyRelease(target, Qt::Key_Alt);
        } else {
            QTest::keyClick(target, pressed.key(), pressed.keyboardModifiers());
        }
    }
    QVERIFY(!tk->boxes.isEmpty());
    QCOMPARE(tk->boxes.last().prompt, u"INIZIAMO UNA NUOVA GARA  ?");
    QCOMPARE(Next(form())->shortcut(), QKeySequence(u"Ctrl+N"_s));
}

// INFORMAZIONI is the first item the keyboard reaches, and Right goes on from there to nuovo.
void TestTavola::menuBarShowsTheKeyboardItem_data()
{
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<QString>("lit"); // the item drawn in the highlight's colour
    QTest::newRow("F10 -> INFORMAZIONI") << QStringList{u"F10"_s} << u"INFORMAZIONI"_s;
    QTest::newRow("F10, Right -> nuovo") << QStringList{u"F10"_s, u"Right"_s} << u"nuovo"_s;
    QTest::newRow("Alt -> INFORMAZIONI") << QStringList{u"Alt"_s} << u"INFORMAZIONI"_s;
}

// The keyboard in the menu bar is seen where it is, as in a desktop's menu:
// the item it is on in the style's highlight, the others not.
void TestTavola::menuBarShowsTheKeyboardItem()
{
    QFETCH(QStringList, keys);
    QFETCH(QString, lit);
    start(u"Ugo"_s, 2, 3);
    QVERIFY(QTest::qWaitForWindowActive(form()));
    QMenuBar *bar = menubar(form());
    for (const QString &key : std::as_const(keys)) {
        QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : form();
        if (key == u"Alt"_s) {
            QTest::keyPress(target, Qt::Key_Alt, Qt::AltModifier);
            QTest::keyRelease(target, Qt::Key_Alt);
        } else {
            QTest::keyClick(target, QKeySequence::fromString(key)[0].key());
        }
    }
    const QImage shown = bar->grab().toImage();
    const QColor highlight = bar->palette().color(QPalette::Highlight);
    // The bar gives its geometry in logical pixels while the image is read in device pixels: at a
    // ratio of 2, the point (12, 10) is found at (24, 20).
    const qreal ratio = shown.devicePixelRatio();
    for (QAction *item : bar->actions()) {
        const QRect place = bar->actionGeometry(item);
        // A point inside the item, left of its text.
        const QPoint probe = QPoint(place.left() + 2, place.center().y()) * ratio;
        const bool isLit = shown.pixelColor(probe) == highlight;
        // Checked both ways for each item: the one named must be lit and every other one must not,
        // so a highlight left behind fails as well.
        QVERIFY2(isLit == (item->text() == lit),
                 qPrintable(u"%1 drawn %2"_s.arg(item->text(), shown.pixelColor(probe).name())));
    }
}

// An answer typed but not sent dies with its game: Enter on the new game's
// empty box judges an empty answer, not the old one.
void TestTavola::newGameStartsWithNoAnswerInPlay()
{
    start(u"Ugo"_s, 2, 3);
    QTest::keyClicks(txtAnswer(form()), u"6"_s);
    tk->msgAnswers.enqueue(QMessageBox::Yes);
    tk->scriptStart(u"Bea"_s);
    // The same question as in the old game, so a 6 left over from it would be judged right and
    // show up in the counts below.
    tk->scriptQuestion(2, 3);
    Next(form())->trigger();
    QCOMPARE(txtAnswer(form())->text(), QString());

    QTest::keyClick(txtAnswer(form()), Qt::Key_Return);
    QCOMPARE(tavola->round().correctCount(), 0);
    // An empty box is judged like any other answer and counts as a wrong one.
    QCOMPARE(tavola->round().wrongCount(), 1);
    QCOMPARE(lblMessage(form())->text(), u"Sbagliato!! 6");
}

// The first load finds its folder by the start's one reading of the
// setting; a new game looks afresh.
void TestTavola::firstLoadUsesTheStartsReading()
{
    const QString own = freshOwnRecordFolder();
    QTemporaryDir shared;
    QVERIFY(shared.isValid());
    records::LocateInputs inputs{{u"/nowhere/Quizzolo.conf"_s}, {}};
    inputs.setting = records::FolderSetting{
            u"/nowhere/Quizzolo.conf"_s, shared.path(), {}, {}, false, {}, {}};
    // Must come before start(), since the folder is looked up while the first game loads.
    tavola->startWith(inputs);
    start(u"Ugo"_s, 2, 3);
    // The folder's path ends with a slash, which QTemporaryDir leaves out.
    QCOMPARE(tavola->recordFolder().path(), shared.path() + u'/');

    tk->msgAnswers.enqueue(QMessageBox::Yes);
    tk->scriptStart(u"Bea"_s);
    tk->scriptQuestion(1, 9);
    Next(form())->trigger();
    // The setting handed to startWith() served the first load alone; the second one finds the
    // player's own folder again.
    QCOMPARE(tavola->recordFolder().path(), own);
}

void TestTavola::nuovoAnsweredYes()
{
    start(u"Ugo"_s, 2, 3);
    answer(u"6"_s);
    // Moves the countdown on, so that the 900 seconds checked later can only come from a fresh
    // start.
    game->ticks(75);
    // Becomes null by itself when the window is destroyed, so it can be tested after that without
    // touching freed memory.
    QPointer<TavolaForm> before = form();

    tk->msgAnswers.enqueue(QMessageBox::Yes);
    tk->scriptStart(u"Bea"_s);
    tk->scriptQuestion(1, 9);
    bool oldWindowHiddenDuringNameBox = false;
    tk->duringNextBox = [&] { // the confirmation box; then the name box
        tk->duringNextBox = [&] {
            // By the time the name is asked, the old window must be hidden and the new one must
            // already stand in its place.
            oldWindowHiddenDuringNameBox = before && before->isHidden() && form() != before;
        };
    };
    Next(form())->trigger();
    QVERIFY(oldWindowHiddenDuringNameBox);

    // Two boxes from the first start, one to confirm, two from the new start; the new name and
    // greeting are therefore at 3 and 4.
    QCOMPARE(tk->boxes.size(), 5);
    QCOMPARE(tk->boxes[3].prompt, u"Come ti chiami?");
    QCOMPARE(tk->boxes[4].prompt, u" Bea vediamo se sei un vero campione  ");
    QVERIFY(form() != before.data());
    // Hidden but still alive when trigger() returns, as that call was made on an action of this
    // window. It goes later, while QTRY_VERIFY at the end lets the event loop run.
    QVERIFY(before && before->isHidden());
    QCOMPARE(lblnome1(form())->text(), u"Bea");
    QCOMPARE(lblScore(form())->text(), u"0");
    QCOMPARE(lblScore1(form())->text(), u"0");
    QCOMPARE(lblScore2(form())->text(), u"0");
    QCOMPARE(tavola->round().correctCount(), 0);
    QCOMPARE(tavola->round().wrongCount(), 0);
    QCOMPARE(tavola->round().product(), 9);
    QCOMPARE(lblconto(form())->text(), u"00:15:00");
    QCOMPARE(tavola->round().secondsLeft(), 900);
    // The countdown starts again from fifteen minutes.
    QVERIFY(tavola->round().clockRunning());
    QVERIFY(form()->isVisible());
    QVERIFY(!cmdNext(form())->isEnabled());
    // Taking the old window away must not count as leaving the game.
    QVERIFY(tk->endStatuses.isEmpty());
    QTRY_VERIFY(!before); // the old window is destroyed
}

void TestTavola::ciaoMenuChangesNothing()
{
    start(u"Ugo"_s, 2, 3);
    // A wrong answer, so there is a black window, a verdict and a count of 1 that the menu item
    // could disturb.
    answer(u"5"_s);
    const int boxes = tk->boxes.size();
    const QColor colour = form()->backColor();
    const QString verdict = lblMessage(form())->text();
    Ciao(form())->trigger();
    QCOMPARE(tk->boxes.size(), boxes);
    QCOMPARE(form()->backColor(), colour);
    QCOMPARE(lblMessage(form())->text(), verdict);
    QCOMPARE(lblScore2(form())->text(), u"1");
    QVERIFY(cmdNext(form())->isEnabled());
    QVERIFY(tk->endStatuses.isEmpty());
}

void TestTavola::exitAndClose_data()
{
    QTest::addColumn<bool>("byClose");
    QTest::newRow("Exit button -> end 0") << false;
    QTest::newRow("close window -> end 0") << true;
}

void TestTavola::exitAndClose()
{
    QFETCH(bool, byClose);
    start(u"Ugo"_s, 2, 3);
    answer(u"6"_s);
    const int boxesBefore = tk->boxes.size();
    if (byClose)
        form()->close();
    else
        QTest::mouseClick(cmdExit(form()), Qt::LeftButton);
    // One entry, not just a last one of 0: leaving by either way reports the end once.
    QCOMPARE(tk->endStatuses, QList<int>{0});
    // Leaving asks nothing and says nothing, even in the middle of a game.
    QCOMPARE(tk->boxes.size(), boxesBefore);
}

QTEST_MAIN(TestTavola)
#include "tst_tavola.moc"
