/*
 * Drives a real TavolaForm with simulated keys, mouse presses and image grabs, and checks its
 * keyboard rules, label sizing, painting, tab order and window settings. Each test works on a form
 * of its own: init() builds the controls and shows the window, and cleanup() deletes it, so no
 * text or enabled state carries over. A test with a _data() partner runs once for each row of the
 * table that its partner fills. Several tests connect to txtAnswerKeyPress, which hands over the
 * character code by reference, to record or to change what the answer box takes in.
 */
#include "ui/tavolaform.h"

#include <QSignalSpy>
#include <QTest>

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
    void autoSizeLabelKeepsLeftTop();
    void fixedSizeLabelKeepsItsRectangle();
    void paintsWindowColourPictureAndOpaqueLabels();
    void tabChainOverFocusableControls();
    void command1LiesUnderNextButton();
    void nextButtonPictureFollowsState_data();
    void nextButtonPictureFollowsState();
    void windowSettings();

private:
    TavolaForm *form = nullptr;
};

void TestTavolaForm::init()
{
    form = new TavolaForm;
    form->buildControls();
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form));
}

void TestTavolaForm::cleanup()
{
    // Some tests connect lambdas that capture their own locals by reference. Deleting the form,
    // which sends the signal, ends those connections before the next test runs.
    delete form;
}

void TestTavolaForm::enterRule_data()
{
    QTest::addColumn<QString>("focus");
    QTest::addColumn<bool>("nextEnabled");
    QTest::addColumn<int>("nextClicks");
    QTest::addColumn<int>("exitClicks");
    QTest::addColumn<int>("keyPresses");
    QTest::newRow("box, next enabled -> next clicked, no key press")
            << "txtAnswer" << true << 1 << 0 << 0;
    QTest::newRow("box, next disabled -> key press 13") << "txtAnswer" << false << 0 << 0 << 1;
    QTest::newRow("exit focused -> exit clicked") << "cmdExit" << true << 0 << 1 << 0;
    QTest::newRow("next focused -> next clicked") << "cmdNext" << true << 1 << 0 << 0;
    QTest::newRow("Command1 focused -> nothing") << "Command1" << true << 0 << 0 << 0;
}

void TestTavolaForm::enterRule()
{
    QFETCH(QString, focus);
    QFETCH(bool, nextEnabled);
    QFETCH(int, nextClicks);
    QFETCH(int, exitClicks);
    QFETCH(int, keyPresses);

    form->cmdNext->setEnabled(nextEnabled);
    QSignalSpy next(form->cmdNext, &QPushButton::clicked);
    QSignalSpy exit(form->cmdExit, &QPushButton::clicked);
    QList<int> codes;
    connect(form, &TavolaForm::txtAnswerKeyPress, this,
            [&](qint16 &KeyAscii) { codes.append(KeyAscii); });

    // Rows name the widget by its objectName. findChild() gives null for an unknown name, so that
    // is checked before a key is sent.
    auto *target = form->findChild<QWidget *>(focus);
    QVERIFY(target);
    // Return and the keypad's Enter must obey the same rule. The counters are cleared on each turn
    // because they add up: in the first row, the second turn would otherwise count 2 clicks
    // instead of 1.
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
        next.clear();
        exit.clear();
        codes.clear();
        // The event goes straight to the target, so "focused" in the row names means the widget
        // that receives the key; no setFocus() is needed.
        QTest::keyClick(target, key);
        QCOMPARE(next.size(), nextClicks);
        QCOMPARE(exit.size(), exitClicks);
        QCOMPARE(codes.size(), keyPresses);
        // first() needs a non-empty list, so the code is compared only in rows that expect a key
        // press. Both keys must give 13.
        if (keyPresses)
            QCOMPARE(codes.first(), 13);
    }
}

void TestTavolaForm::keyPressSeesOnlyCharacters_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("expected"); // -1: no key press
    QTest::newRow("'7' -> 55") << int(Qt::Key_7) << 0 << 55;
    // Without Shift, Key_A types a lower-case letter: 97, not 65.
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
    connect(form, &TavolaForm::txtAnswerKeyPress, this,
            [&](qint16 &KeyAscii) { codes.append(KeyAscii); });
    QTest::keyClick(form->txtAnswer, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    // The whole list is compared, so a repeated signal fails too: '7' must give exactly {55}, and
    // Left an empty list.
    QCOMPARE(codes, expected < 0 ? QList<int>() : QList<int>{expected});
}

void TestTavolaForm::keyAsciiChangedReplacesCharacter()
{
    // The connection is direct, so the changed reference is back in the box before the character
    // goes in. Typing "1a" leaves '1' alone and turns 'a' into '9', which gives "19".
    connect(form, &TavolaForm::txtAnswerKeyPress, this, [](qint16 &KeyAscii) {
        if (KeyAscii == 'a')
            KeyAscii = '9';
    });
    QTest::keyClicks(form->txtAnswer, u"1a"_qs);
    QCOMPARE(form->txtAnswer->text(), u"19");
}

void TestTavolaForm::autoSizeLabelKeepsLeftTop()
{
    const QPoint topLeft = form->lblnome1->pos();
    const int narrow = form->lblnome1->width();
    form->lblnome1->setText(u"Bartolomeo Maria Vittoria"_qs);
    // The width is polled because the resize may come only with the event loop. It must grow by
    // more than 100 pixels while the left top corner stays where it was.
    QTRY_VERIFY(form->lblnome1->width() > narrow + 100);
    QCOMPARE(form->lblnome1->pos(), topLeft);
}

void TestTavolaForm::fixedSizeLabelKeepsItsRectangle()
{
    const QRect before = form->lblMessage->geometry();
    form->lblMessage->setText(u"Sbagliato!! 12 e ancora molte altre parole che non ci stanno"_qs);
    // Lets pending layout work run first; otherwise a late resize could slip past the comparison.
    QCoreApplication::processEvents();
    QCOMPARE(form->lblMessage->geometry(), before);
    QVERIFY(form->lblMessage->wordWrap());
}

void TestTavolaForm::paintsWindowColourPictureAndOpaqueLabels()
{
    // The number packs red + 256 * green + 65536 * blue: 20 + 35840 + 9830400 = 9866260 stands for
    // QColor(20, 140, 150).
    form->setBackColor(20 + 256 * 140 + 65536 * 150);
    // Widget coordinates are used below as pixel indices of this image, which holds at a device
    // pixel ratio of 1.
    const QImage shot = form->centralwidget->grab().toImage();
    const QImage picture(u":/assets/background.gif"_qs);
    // Fails here if the picture can't be loaded, before its pixels are read. The size also shows
    // that the sample points, up to (190, 210), lie inside it.
    QCOMPARE(picture.size(), QSize(200, 260));

    // Inside the transparent, empty verdict label, beside the picture.
    const QPoint inVerdict = form->lblMessage->geometry().topLeft() + QPoint(300, 5);
    QCOMPARE(QColor(shot.pixel(inVerdict)), QColor(20, 140, 150));
    // The corner of the opaque "=" label shows its own light cyan.
    const QPoint inEquals = form->Label4->geometry().topLeft() + QPoint(2, 2);
    QCOMPARE(QColor(shot.pixel(inEquals)), QColor(0x80, 0xFF, 0xFF));
    // The picture sits unscaled at the top left corner.
    for (QPoint p : {QPoint(10, 10), QPoint(100, 100), QPoint(190, 210)})
        QCOMPARE(QColor(shot.pixel(p)), QColor(picture.pixel(p)));
}

void TestTavolaForm::tabChainOverFocusableControls()
{
    form->cmdNext->setEnabled(true);
    form->activateWindow();
    // Without an active window focusWidget() can be null, and the loop below dereferences it.
    QVERIFY(QTest::qWaitForWindowActive(form));
    form->cmdExit->setFocus();
    QStringList chain;
    // Five turns for four controls: the last one must find cmdExit again, which proves that the
    // chain closes.
    for (int i = 0; i < 5; ++i) {
        chain.append(QApplication::focusWidget()->objectName());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    QCOMPARE(chain,
             QStringList({u"cmdExit"_qs, u"cmdNext"_qs, u"txtAnswer"_qs, u"Command1"_qs,
                          u"cmdExit"_qs}));

    form->cmdNext->setEnabled(false); // a disabled button is passed over
    form->cmdExit->setFocus();
    QTest::keyClick(form->cmdExit, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), form->txtAnswer);
}

void TestTavolaForm::command1LiesUnderNextButton()
{
    const QRect under = form->Command1->geometry();
    QVERIFY(form->cmdNext->geometry().contains(under));
    // childAt() returns the topmost visible child, so cmdNext must lie above Command1 and not
    // merely enclose it. The mouse reaches cmdNext at these points, while Tab still reaches
    // Command1.
    QCOMPARE(form->centralwidget->childAt(under.center()), form->cmdNext);
    QCOMPARE(form->centralwidget->childAt(under.topLeft()), form->cmdNext);
}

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
    form->cmdNext->setEnabled(enabled);
    if (pressed)
        QTest::mousePress(form->cmdNext, Qt::LeftButton);
    // Grabbed while the mouse button is held; after the release the button would no longer be in
    // its pressed state.
    const QImage shot = form->cmdNext->grab().toImage();
    if (pressed)
        QTest::mouseRelease(form->cmdNext, Qt::LeftButton);

    // Each picture has a ring of its own colour: only the shown one appears.
    auto ringColour = [](const QString &name) {
        return QImage(u":/assets/"_qs + name + u".ico"_qs).pixel(16, 4);
    };
    auto contains = [&](QRgb colour) {
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x)
                if (shot.pixel(x, y) == colour)
                    return true;
        return false;
    };
    // Looks for all three ring colours, so a missing picture fails as well as a wrong one. For
    // "next-down" the answers must be false, false, true.
    for (const QString &name : {u"next-disabled"_qs, u"next-normal"_qs, u"next-down"_qs})
        QCOMPARE(contains(ringColour(name)), name == picture);
}

void TestTavolaForm::windowSettings()
{
    QCOMPARE(form->windowTitle(), u"Gioca con la tavola pitagorica");
    const QList<QSize> sizes = form->windowIcon().availableSizes();
    for (QSize s : {QSize(16, 16), QSize(32, 32), QSize(48, 48)})
        QVERIFY2(sizes.contains(s), qPrintable(QString::number(s.width())));
    QCOMPARE(form->centralwidget->size(), QSize(792, 554));
    QCOMPARE(form->pos(), QPoint(136, 88));
    QCOMPARE(form->cursor().shape(), Qt::BitmapCursor);
    QCOMPARE(form->cursor().pixmap().size(), QSize(48, 48));
    // The casts give the list a single element type, as a button and labels have different pointer
    // types.
    for (QWidget *w : {static_cast<QWidget *>(form->cmdNext), static_cast<QWidget *>(form->Label5),
                       static_cast<QWidget *>(form->lblMessage)})
        QCOMPARE(w->cursor().pixmap().size(), QSize(17, 17));
    QCOMPARE(form->Image1->pixmap().size(), QSize(32, 32));
}

QTEST_MAIN(TestTavolaForm)
#include "tst_tavolaform.moc"
