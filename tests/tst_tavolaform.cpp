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

private:
    TavolaForm *form = nullptr;
};

void TestTavolaForm::init()
{
    form = new TavolaForm;
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form));
}

void TestTavolaForm::cleanup()
{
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

    auto *target = form->findChild<QWidget *>(focus);
    QVERIFY(target);
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
        next.clear();
        exit.clear();
        codes.clear();
        QTest::keyClick(target, key);
        QCOMPARE(next.size(), nextClicks);
        QCOMPARE(exit.size(), exitClicks);
        QCOMPARE(codes.size(), keyPresses);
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
    QCOMPARE(codes, expected < 0 ? QList<int>() : QList<int>{expected});
}

void TestTavolaForm::keyAsciiChangedReplacesCharacter()
{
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
    QTRY_VERIFY(form->lblnome1->width() > narrow + 100);
    QCOMPARE(form->lblnome1->pos(), topLeft);
}

QTEST_MAIN(TestTavolaForm)
#include "tst_tavolaform.moc"
