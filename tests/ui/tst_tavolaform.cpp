// SPDX-FileCopyrightText: 2026 The Quizzolo authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "support/controls.h"
#include "ui/tavolaform.h"

#include <QInputMethodEvent>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;

// Sends key, mouse and input method events to a real, shown window and compares what comes out:
// the codes its KeyPress handler receives, the text left in the answer box, and the geometry,
// pointers, tab order and painted pixels of its controls. Qt Test calls init() and cleanup()
// around each data row, so no state of the window passes from one row to the next. A function
// ending in _data fills the table that its namesake reads with QFETCH, by column name. Key tests
// first install a handler that records codes, then type, then compare. Positions and sizes are
// exact design pixels, so they hold just where the client area is unscaled.
class TestTavolaForm : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void enterRule_data();
    void enterRule();
    void keyPressSeesOnlyCharacters_data();
    void keyPressSeesOnlyCharacters();
    void keyAsciiChangedReplacesCharacter();
    void modifiedKeyTypesNothing_data();
    void modifiedKeyTypesNothing();
    void editingKeysKeepTheirRoles_data();
    void editingKeysKeepTheirRoles();
    void composedTextGoesThroughKeyPress();
    void autoSizeLabelKeepsLeftTop();
    void framedAutoSizeLabelIsTextPlusBorder_data();
    void framedAutoSizeLabelIsTextPlusBorder();
    void pointerBelongsToWindowSurface_data();
    void pointerBelongsToWindowSurface();
    void fixedSizeLabelKeepsItsRectangle();
    void paintsWindowColourPictureAndOpaqueLabels();
    void tabChainOverFocusableControls();
    void command1LiesUnderNextButton();
    void nextButtonPictureFollowsState_data();
    void nextButtonPictureFollowsState();
    void windowSettings();

private:
    // A KeyPress that lets digits through and drops the rest, as the game's
    // does; the codes it saw.
    const QList<int> &keepDigitsOnly();

    // Made by init() and deleted by cleanup(); a pointer to it or to one of its controls must not
    // be kept from one row to the next.
    TavolaForm *form = nullptr;
    // A member, not a local of keepDigitsOnly(), because the handler goes on writing to it after
    // that call has returned.
    QList<int> m_codes;
};

// Installs the handler and returns a reference to the live list, so a caller takes it once, before
// typing, and finds later codes in it. Calling it again empties the list that earlier references
// point to.
const QList<int> &TestTavolaForm::keepDigitsOnly()
{
    // The test object outlives the rows, so codes of an earlier row would otherwise still be here.
    m_codes.clear();
    // The code is recorded before it is judged, so dropped characters are in the list too. What
    // the handler returns is what gets typed, and 0 types nothing: 'x' is recorded as 120 and
    // returns 0, '7' is recorded as 55 and returns 55.
    form->setKeyPressHandler([this](qint16 KeyAscii) {
        m_codes.append(KeyAscii);
        return KeyAscii < '0' || KeyAscii > '9' ? qint16(0) : KeyAscii;
    });
    return m_codes;
}

// The controls are built before the window is shown, and the wait for exposure comes last: the
// tests read geometry, grab pixels and move the focus, which need a window that is really up.
void TestTavolaForm::init()
{
    form = new TavolaForm;
    form->buildControls();
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form));
}

// Handlers set by some tests hold references to locals of a test function that has already
// returned, so no key may reach the form between that return and this delete.
void TestTavolaForm::cleanup()
{
    delete form;
}

// The three counts are for one press of one Enter key, not for the whole row. At most one of them
// is 1: Enter either clicks a button, or reaches the handler, or does nothing.
void TestTavolaForm::enterRule_data()
{
    QTest::addColumn<QString>("focus");
    QTest::addColumn<bool>("nextEnabled");
    QTest::addColumn<int>("nextClicks");
    QTest::addColumn<int>("exitClicks");
    QTest::addColumn<int>("keyPresses");
    QTest::newRow("box, next enabled -> next clicked, no key press")
            << "txtAnswer" << true << 1 << 0 << 0;
    // The same key in the same box as the row above; the disabled button alone turns the click
    // into a key press.
    QTest::newRow("box, next disabled -> key press 13") << "txtAnswer" << false << 0 << 0 << 1;
    QTest::newRow("exit focused -> exit clicked") << "cmdExit" << true << 0 << 1 << 0;
    QTest::newRow("next focused -> next clicked") << "cmdNext" << true << 1 << 0 << 0;
    // cmdNext is enabled here and still must not be clicked: Enter on Command1 does not fall
    // through to it.
    QTest::newRow("Command1 focused -> nothing") << "Command1" << true << 0 << 0 << 0;
}

void TestTavolaForm::enterRule()
{
    QFETCH(QString, focus);
    QFETCH(bool, nextEnabled);
    QFETCH(int, nextClicks);
    QFETCH(int, exitClicks);
    QFETCH(int, keyPresses);

    cmdNext(form)->setEnabled(nextEnabled);
    QSignalSpy next(cmdNext(form), &QPushButton::clicked);
    QSignalSpy exit(cmdExit(form), &QPushButton::clicked);
    QList<int> codes;
    // Returns the code unchanged, so that listening does not alter what the key does.
    form->setKeyPressHandler([&](qint16 KeyAscii) {
        codes.append(KeyAscii);
        return KeyAscii;
    });

    auto *target = form->findChild<QWidget *>(focus);
    QVERIFY(target);
    // The main Enter key and the keypad's are different Qt keys and must act alike. The spies and
    // the list are emptied for each, otherwise the second key would be compared with the sum of
    // both.
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
        next.clear();
        exit.clear();
        codes.clear();
        // The event goes straight to the named control, whichever control has the focus.
        QTest::keyClick(target, key);
        QCOMPARE(next.size(), nextClicks);
        QCOMPARE(exit.size(), exitClicks);
        QCOMPARE(codes.size(), keyPresses);
        // The list is empty in rows that expect no key press, and first() needs an element. Both
        // keys must arrive as 13, the carriage return.
        if (keyPresses)
            QCOMPARE(codes.first(), 13);
    }
}

// Backspace and Escape count as characters because they have control codes, 8 and 27. Delete, the
// arrows and Tab are expected to bypass the handler, and so is a letter held with Ctrl.
void TestTavolaForm::keyPressSeesOnlyCharacters_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("expected"); // -1: no key press
    QTest::newRow("'7' -> 55") << int(Qt::Key_7) << 0 << 55;
    QTest::newRow("'a' -> 97") << int(Qt::Key_A) << 0 << 97;
    QTest::newRow("Backspace -> 8") << int(Qt::Key_Backspace) << 0 << 8;
    QTest::newRow("Escape -> 27") << int(Qt::Key_Escape) << 0 << 27;
    QTest::newRow("Left -> none") << int(Qt::Key_Left) << 0 << -1;
    QTest::newRow("Delete -> none") << int(Qt::Key_Delete) << 0 << -1;
    QTest::newRow("Tab -> none") << int(Qt::Key_Tab) << 0 << -1;
    QTest::newRow("Ctrl+A -> none") << int(Qt::Key_A) << int(Qt::ControlModifier) << -1;
}

void TestTavolaForm::keyPressSeesOnlyCharacters()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(int, expected);
    QList<int> codes;
    form->setKeyPressHandler([&](qint16 KeyAscii) {
        codes.append(KeyAscii);
        return KeyAscii;
    });
    QTest::keyClick(txtAnswer(form), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    // Whole lists are compared, so a key reported twice fails as well: for '7' the list must be
    // exactly {55}, and for -1 it must be empty.
    QCOMPARE(codes, expected < 0 ? QList<int>() : QList<int>{expected});
}

// The handler can swap a character, not just drop it: '1' passes as it is, 'a' comes back as '9',
// and typing "1a" leaves "19".
void TestTavolaForm::keyAsciiChangedReplacesCharacter()
{
    form->setKeyPressHandler(
            [](qint16 KeyAscii) { return KeyAscii == 'a' ? qint16('9') : KeyAscii; });
    QTest::keyClicks(txtAnswer(form), u"1a"_s);
    QCOMPARE(txtAnswer(form)->text(), u"19");
}

// The text is a column of its own because a modified key may carry a character that its key code
// does not tell, such as the euro sign on AltGr+E.
void TestTavolaForm::modifiedKeyTypesNothing_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("modifiers");
    QTest::newRow("Alt+A -> nothing") << int(Qt::Key_A) << u"a"_s << int(Qt::AltModifier);
    QTest::newRow("Alt+2 -> nothing") << int(Qt::Key_2) << u"2"_s << int(Qt::AltModifier);
    QTest::newRow("Super+C -> nothing") << int(Qt::Key_C) << u"c"_s << int(Qt::MetaModifier);
    QTest::newRow("Ctrl+Alt+B -> nothing")
            << int(Qt::Key_B) << u"b"_s << int(Qt::ControlModifier | Qt::AltModifier);
    QTest::newRow("Ctrl+Shift+1 -> nothing")
            << int(Qt::Key_Exclam) << u"!"_s << int(Qt::ControlModifier | Qt::ShiftModifier);
    QTest::newRow("AltGr+E -> nothing") << int(Qt::Key_E) << u"€"_s << int(Qt::GroupSwitchModifier);
}

// Letters never appear in the box, whatever modifier is held.
void TestTavolaForm::modifiedKeyTypesNothing()
{
    QFETCH(int, key);
    QFETCH(QString, text);
    QFETCH(int, modifiers);
    // Taken before the first key, so that the plain "1" is the first code in the list.
    const QList<int> &codes = keepDigitsOnly();
    txtAnswer(form)->setFocus();
    QTest::keyClicks(txtAnswer(form), u"1"_s);
    // Unlike keyClick(), which works out the text from the key, this call sends the row's own text
    // with the key.
    QTest::sendKeyEvent(QTest::Click, txtAnswer(form), Qt::Key(key), text,
                        Qt::KeyboardModifiers(modifiers));
    QCOMPARE(txtAnswer(form)->text(), u"1");
    // One code is the plain '1'; the modified key may add one more or none, so a row passes
    // whether the key is held back before the handler or dropped by it. Alt+2 shows why the text
    // is compared too: the filter lets '2' through, yet the box must still hold "1".
    QVERIFY(codes.size() <= 2);
    QCOMPARE(codes.first(), int('1'));
}

// A QKeySequence holds at most four key combinations, and the last row uses all four; a longer
// scenario needs another column type.
void TestTavolaForm::editingKeysKeepTheirRoles_data()
{
    QTest::addColumn<QKeySequence>("keys");
    QTest::addColumn<QString>("expected");
    QTest::newRow("123, Left, Delete -> 12") << QKeySequence(u"Left, Del"_s) << u"12"_s;
    QTest::newRow("123, Home, Delete -> 23") << QKeySequence(u"Home, Del"_s) << u"23"_s;
    // Right puts the cursor after the 1, so Backspace removes the 1 and leaves 23.
    QTest::newRow("123, Home, Right, Backspace -> 23")
            << QKeySequence(u"Home, Right, Backspace"_s) << u"23"_s;
    QTest::newRow("123, Home, End, Backspace -> 12")
            << QKeySequence(u"Home, End, Backspace"_s) << u"12"_s;
    QTest::newRow("123, Ctrl+A, 7 -> 7") << QKeySequence(u"Ctrl+A, 7"_s) << u"7"_s;
    // End drops the selection and puts the cursor after 123. Of the pasted 123 just the first
    // character is expected to go in, which leaves four characters.
    QTest::newRow("123, Ctrl+A, Ctrl+C, End, Ctrl+V -> 1231")
            << QKeySequence(u"Ctrl+A, Ctrl+C, End, Ctrl+V"_s) << u"1231"_s;
}

// Keys that type no character edit the box as in any text box.
void TestTavolaForm::editingKeysKeepTheirRoles()
{
    QFETCH(QKeySequence, keys);
    QFETCH(QString, expected);
    txtAnswer(form)->setFocus();
    QTest::keyClicks(txtAnswer(form), u"123"_s);
    // The sequence is replayed as separate key clicks, one for each combination, with its key and
    // modifiers taken apart.
    for (int i = 0; i < keys.count(); ++i)
        QTest::keyClick(txtAnswer(form), keys[i].key(), keys[i].keyboardModifiers());
    QCOMPARE(txtAnswer(form)->text(), expected);
}

// An input method's committed text is typed: only what KeyPress lets
// through goes in, and text still being composed never shows.
void TestTavolaForm::composedTextGoesThroughKeyPress()
{
    const QList<int> &codes = keepDigitsOnly();
    txtAnswer(form)->setFocus();
    // Text still being composed, with nothing committed. It must not reach the handler either: the
    // list compared at the end has no code for it.
    QInputMethodEvent composing(u"´"_s, {});
    QCoreApplication::sendEvent(txtAnswer(form), &composing);
    QCOMPARE(txtAnswer(form)->text(), QString());
    QInputMethodEvent committed;
    committed.setCommitString(u"é7x"_s);
    QCoreApplication::sendEvent(txtAnswer(form), &committed);
    QCOMPARE(txtAnswer(form)->text(), u"7");
    // The committed string goes to the handler one character at a time, in order. 0xE9 is é; it
    // and 'x' are dropped, and 7 alone is typed.
    QCOMPARE(codes, (QList<int>{0xE9, '7', 'x'}));
}

// The label must grow to the right and downwards from a fixed corner. Its width may change only
// once events are processed, so the test waits for clear growth, over 100 pixels, before it
// compares the corner.
void TestTavolaForm::autoSizeLabelKeepsLeftTop()
{
    const QPoint topLeft = lblnome1(form)->pos();
    const int narrow = lblnome1(form)->width();
    lblnome1(form)->setText(u"Bartolomeo Maria Vittoria"_s);
    QTRY_VERIFY(lblnome1(form)->width() > narrow + 100);
    QCOMPARE(lblnome1(form)->pos(), topLeft);
}

// Each rectangle is x, y, width, height within the client area. The corner must match exactly, the
// size within a few pixels, and a width of -1 is not compared.
void TestTavolaForm::framedAutoSizeLabelIsTextPlusBorder_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QRect>("design"); // the design size, in pixels
    // The factors' design caption is empty: their height is the one to keep.
    QTest::newRow("lblNum1 '3' -> 79 high at 56,0")
            << u"lblNum1"_s << u"3"_s << QRect(56, 0, -1, 79);
    QTest::newRow("lblNum2 '7' -> 79 high at 277,0")
            << u"lblNum2"_s << u"7"_s << QRect(277, 0, -1, 79);
    QTest::newRow("lblScore '0' -> 37 x 59") << u"lblScore"_s << u"0"_s << QRect(72, 272, 37, 59);
    QTest::newRow("lblScore1 '0' -> 36 x 59")
            << u"lblScore1"_s << u"0"_s << QRect(322, 272, 36, 59);
    QTest::newRow("lblScore2 '0' -> 37 x 59")
            << u"lblScore2"_s << u"0"_s << QRect(554, 272, 37, 59);
    QTest::newRow("Label6 heading -> 171 x 33")
            << u"Label6"_s << u"Risposte esatte"_s << QRect(16, 224, 171, 33);
    QTest::newRow("Label1 heading -> 168 x 33")
            << u"Label1"_s << u"Risposte errate"_s << QRect(256, 224, 168, 33);
    QTest::newRow("Label3 heading -> 156 x 33")
            << u"Label3"_s << u"Risposte totali"_s << QRect(496, 224, 156, 33);
    QTest::newRow("Label14 'Sfidante' -> 95 x 28")
            << u"Label14"_s << u"Sfidante"_s << QRect(0, 368, 95, 28);
    QTest::newRow("lblnome1 empty -> 11 x 28")
            << u"lblnome1"_s << QString() << QRect(8, 432, 11, 28);
}

// A framed auto-size label is its text plus its border: no indent, no margin.
void TestTavolaForm::framedAutoSizeLabelIsTextPlusBorder()
{
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(QRect, design);
    auto *label = centralwidget(form)->findChild<QLabel *>(name);
    QVERIFY(label);
    label->setText(caption);
    // Waits until the label has taken the size its new text asks for; a geometry read earlier
    // could still be the old caption's.
    QTRY_COMPARE(label->size(), label->sizeHint());
    const QRect got = label->geometry();
    // Our faces are a little shorter and narrower than the design's.
    const int slack = 6;
    // The width is limited on one side only, the height on both: with a slack of 6, lblScore may
    // be at most 43 wide and from 53 to 65 high.
    QVERIFY2((design.width() < 0 || got.width() <= design.width() + slack)
                     && qAbs(got.height() - design.height()) <= slack,
             qPrintable(u"%1 x %2"_s.arg(got.width()).arg(got.height())));
    QCOMPARE(got.topLeft(), design.topLeft());
    if (name.startsWith(u"lblNum")) {
        // One digit or two: the factor box keeps its height.
        label->setText(u"10"_s);
        // got is a copy taken with one digit, so the resize for "10" must be over before the two
        // are compared.
        QTRY_COMPARE(label->size(), label->sizeHint());
        QCOMPARE(label->height(), got.height());
        QVERIFY(label->width() > got.width());
    }
}

void TestTavolaForm::pointerBelongsToWindowSurface_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("shape");
    QTest::addColumn<int>("pictureSide"); // 0: a system pointer
    QTest::newRow("client area -> pencil") << u"centralwidget"_s << int(Qt::BitmapCursor) << 48;
    QTest::newRow("menu bar -> arrow") << u"menubar"_s << int(Qt::ArrowCursor) << 0;
    QTest::newRow("cmdExit -> arrow") << u"cmdExit"_s << int(Qt::ArrowCursor) << 0;
    QTest::newRow("Command1 -> arrow") << u"Command1"_s << int(Qt::ArrowCursor) << 0;
    QTest::newRow("Label1 -> arrow") << u"Label1"_s << int(Qt::ArrowCursor) << 0;
    QTest::newRow("lblScore -> arrow") << u"lblScore"_s << int(Qt::ArrowCursor) << 0;
    QTest::newRow("Image1 -> arrow") << u"Image1"_s << int(Qt::ArrowCursor) << 0;
    QTest::newRow("txtAnswer -> I-beam") << u"txtAnswer"_s << int(Qt::IBeamCursor) << 0;
    QTest::newRow("cmdNext -> icon pointer") << u"cmdNext"_s << int(Qt::BitmapCursor) << 17;
    QTest::newRow("Label5 -> icon pointer") << u"Label5"_s << int(Qt::BitmapCursor) << 17;
    QTest::newRow("lblMessage -> icon pointer") << u"lblMessage"_s << int(Qt::BitmapCursor) << 17;
}

// The pencil is the window's own: controls keep the pointer of their kind.
void TestTavolaForm::pointerBelongsToWindowSurface()
{
    QFETCH(QString, name);
    QFETCH(int, shape);
    QFETCH(int, pictureSide);
    auto *widget = form->findChild<QWidget *>(name);
    QVERIFY(widget);
    // A control with no pointer of its own reports its parent's, so a label that sets none would
    // show the client area's pencil here and fail its row.
    QCOMPARE(int(widget->cursor().shape()), shape);
    // A system pointer has a null pixmap, whose width is 0; that is the 0 in the table.
    QCOMPARE(widget->cursor().pixmap().width(), pictureSide);
}

void TestTavolaForm::fixedSizeLabelKeepsItsRectangle()
{
    const QRect before = lblMessage(form)->geometry();
    lblMessage(form)->setText(u"Sbagliato!! 12 e ancora molte altre parole che non ci stanno"_s);
    // No change is expected, so there is no condition to wait for: pending events are run first to
    // give an unwanted resize its chance to happen.
    QCoreApplication::processEvents();
    QCOMPARE(lblMessage(form)->geometry(), before);
    QVERIFY(lblMessage(form)->wordWrap());
}

void TestTavolaForm::paintsWindowColourPictureAndOpaqueLabels()
{
    // An unusual colour, so that a match below can come only from the window's own background.
    form->setBackColor(QColor(20, 140, 150));
    const QImage shot = centralwidget(form)->grab().toImage();
    const QImage picture(u":/assets/background.gif"_s);
    // The sample points further down reach 190,210 and must lie inside the picture.
    QCOMPARE(picture.size(), QSize(200, 260));

    // Inside the transparent, empty verdict label, beside the picture.
    const QPoint inVerdict = lblMessage(form)->geometry().topLeft() + QPoint(300, 5);
    // The point is at least 300 pixels from the left edge and the picture is 200 wide, so the
    // window's colour must show through the label.
    QCOMPARE(QColor(shot.pixel(inVerdict)), QColor(20, 140, 150));
    // The corner of the opaque "=" label shows its own light cyan.
    const QPoint inEquals = Label4(form)->geometry().topLeft() + QPoint(2, 2);
    QCOMPARE(QColor(shot.pixel(inEquals)), QColor(0x80, 0xFF, 0xFF));
    // The picture sits unscaled at the top left corner.
    for (QPoint p : {QPoint(10, 10), QPoint(100, 100), QPoint(190, 210)})
        QCOMPARE(QColor(shot.pixel(p)), QColor(picture.pixel(p)));
}

// The chain has four stops, and five names are taken so that the last one proves that Tab comes
// round to the start.
void TestTavolaForm::tabChainOverFocusableControls()
{
    cmdNext(form)->setEnabled(true);
    form->activateWindow();
    // Without an active window there is no focus widget, and the loop below uses that pointer
    // unchecked.
    QVERIFY(QTest::qWaitForWindowActive(form));
    cmdExit(form)->setFocus();
    QStringList chain;
    for (int i = 0; i < 5; ++i) {
        chain.append(QApplication::focusWidget()->objectName());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    QCOMPARE(
            chain,
            QStringList({u"cmdExit"_s, u"cmdNext"_s, u"txtAnswer"_s, u"Command1"_s, u"cmdExit"_s}));

    cmdNext(form)->setEnabled(false); // a disabled button is passed over
    cmdExit(form)->setFocus();
    QTest::keyClick(cmdExit(form), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), txtAnswer(form));
}

// childAt() gives the topmost child at a point, so getting cmdNext where Command1 also lies proves
// the stacking order, not just the overlap.
void TestTavolaForm::command1LiesUnderNextButton()
{
    const QRect under = Command1(form)->geometry();
    QVERIFY(cmdNext(form)->geometry().contains(under));
    QCOMPARE(centralwidget(form)->childAt(under.center()), cmdNext(form));
    QCOMPARE(centralwidget(form)->childAt(under.topLeft()), cmdNext(form));
}

// The third column is the icon's file name without folder and extension; the test builds the
// resource path from it.
void TestTavolaForm::nextButtonPictureFollowsState_data()
{
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<bool>("pressed");
    QTest::addColumn<QString>("picture");
    QTest::newRow("disabled -> disabled picture") << false << false << "next-disabled";
    QTest::newRow("enabled -> picture") << true << false << "next-normal";
    QTest::newRow("pressed -> down picture") << true << true << "next-down";
}

void TestTavolaForm::nextButtonPictureFollowsState()
{
    QFETCH(bool, enabled);
    QFETCH(bool, pressed);
    QFETCH(QString, picture);
    cmdNext(form)->setEnabled(enabled);
    if (pressed)
        QTest::mousePress(cmdNext(form), Qt::LeftButton);
    // The grab has to come between press and release, since the down picture shows only while the
    // button is held.
    const QImage shot = cmdNext(form)->grab().toImage();
    if (pressed)
        QTest::mouseRelease(cmdNext(form), Qt::LeftButton);

    // Each picture has a ring of its own colour: only the shown one appears.
    auto ringColour = [](const QString &name) {
        // One pixel of the icon stands for its ring. The search compares colours exactly, so the
        // icons need different colours at this point and must be painted unscaled.
        return QImage(u":/assets/"_s + name + u".ico"_s).pixel(16, 4);
    };
    auto contains = [&](QRgb colour) {
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x)
                if (shot.pixel(x, y) == colour)
                    return true;
        return false;
    };
    // All three colours are looked for in every row: the expected one must be found and the other
    // two must be absent, so a picture painted over another one's remains fails too.
    for (const QString &name : {u"next-disabled"_s, u"next-normal"_s, u"next-down"_s})
        QCOMPARE(contains(ringColour(name)), name == picture);
}

void TestTavolaForm::windowSettings()
{
    QCOMPARE(form->windowTitle(), u"Gioca con la tavola pitagorica");
    const QList<QSize> sizes = form->windowIcon().availableSizes();
    for (QSize s : {QSize(16, 16), QSize(32, 32), QSize(48, 48)})
        QVERIFY2(sizes.contains(s), qPrintable(QString::number(s.width())));
    QCOMPARE(centralwidget(form)->size(), QSize(792, 554));
    // The client area's corner on the screen, not the window's: the window's place and the height
    // of its menu bar both count towards it.
    QCOMPARE(centralwidget(form)->mapToGlobal(QPoint(0, 0)), QPoint(136, 88));
    QCOMPARE(Image1(form)->pixmap().size(), QSize(32, 32));
}

QTEST_MAIN(TestTavolaForm)
#include "tst_tavolaform.moc"
