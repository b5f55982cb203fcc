#include "gamefixture.h"

#include <QScreen>

// The real window on an X display: what a person sees.
class TestWindowX11 : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { freshDataDir(); }
    void windowOnScreen();
};

void TestWindowX11::windowOnScreen()
{
    Game game;
    game.start(u"Mario"_qs, 3, 7);
    game.answer(u"21"_qs);
    TavolaForm *form = game.form();
    QVERIFY(QTest::qWaitForWindowExposed(form));
    QTest::qWait(200); // let the X server draw

    const QPixmap screen = form->screen()->grabWindow(0);
    // The window alone, as it is shown to people who look the game up.
    QVERIFY(screen.copy(form->frameGeometry()).save(QStringLiteral(SCREENSHOT_PATH)));

    // The background picture stands at the top left of the client area.
    const QImage picture(u":/assets/background.gif"_qs);
    const QImage shot = screen.toImage();
    for (QPoint p : {QPoint(10, 10), QPoint(100, 100), QPoint(190, 210)})
        QCOMPARE(QColor(shot.pixel(form->centralwidget->mapToGlobal(p))), QColor(picture.pixel(p)));
    // Beside it, the colour of the question 3 x 7.
    const QPoint beside = form->centralwidget->mapToGlobal(QPoint(700, 500));
    QCOMPARE(QColor(shot.pixel(beside)), QColor(60, 140, 150));
}

QTEST_MAIN(TestWindowX11)
#include "tst_window_x11.moc"
