// SPDX-FileCopyrightText: 2026 The Quizzolo authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "support/controls.h"
#include "ui/graphicbutton.h"
#include "ui/tavolaform.h"

#include <QTest>

using namespace Qt::StringLiterals;

// The window at 200 % (run with QT_SCALE_FACTOR=2): every picture comes from
// its @2x file, at the design's logical size, and is painted unscaled.
class TestHighDpi : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void picturesAreDrawnAtTwice_data();
    void picturesAreDrawnAtTwice();
    void backgroundIsPaintedFromTheSharpPicture();
    void windowIconHasDoubledSizes();

private:
    TavolaForm *form = nullptr;
};

void TestHighDpi::initTestCase()
{
    // Every size expected below rests on this ratio. If it is not 2, the failure here keeps the
    // tests from running at all.
    QCOMPARE(qApp->devicePixelRatio(), 2.0);
}

void TestHighDpi::init()
{
    form = new TavolaForm;
    form->buildControls();
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form));
}

void TestHighDpi::cleanup()
{
    delete form;
}

void TestHighDpi::picturesAreDrawnAtTwice_data()
{
    QTest::addColumn<QString>("what");
    QTest::addColumn<QSize>("logical");
    QTest::newRow("Image1 -> 32 x 32") << u"Image1"_s << QSize(32, 32);
    // The test sets no enabled state itself, so this row checks the picture for the state in which
    // buildControls() leaves the button.
    QTest::newRow("cmdNext disabled -> 32 x 32") << u"cmdNext"_s << QSize(32, 32);
    QTest::newRow("cmdExit -> 32 x 32") << u"cmdExit"_s << QSize(32, 32);
    QTest::newRow("window pointer -> 48 x 48") << u"pointer"_s << QSize(48, 48);
    QTest::newRow("icon pointer -> 17 x 17") << u"Label5"_s << QSize(17, 17);
}

void TestHighDpi::picturesAreDrawnAtTwice()
{
    QFETCH(QString, what);
    QFETCH(QSize, logical);
    // "pointer" is no control's name but stands for the client area's cursor. Names without a
    // branch of their own are looked up as a GraphicButton.
    QPixmap shown;
    if (what == u"Image1")
        shown = Image1(form)->pixmap();
    else if (what == u"pointer")
        shown = centralwidget(form)->cursor().pixmap();
    else if (what == u"Label5")
        shown = Label5(form)->cursor().pixmap();
    else
        shown = form->findChild<GraphicButton *>(what)->shownPicture();
    QCOMPARE(shown.devicePixelRatio(), 2.0);
    QCOMPARE(shown.deviceIndependentSize().toSize(), logical);
    // At ratio 2, a logical 32 x 32 means 64 x 64 real pixels; a 1x picture would have only 32 x
    // 32.
    QCOMPARE(shown.size(), logical * 2);
}

// Painted pixel for pixel from the @2x picture, not upscaled from the 1x one.
void TestHighDpi::backgroundIsPaintedFromTheSharpPicture()
{
    const QImage sharp(u":/assets/background@2x.gif"_s);
    QCOMPARE(sharp.size(), QSize(400, 520));
    form->setBackColor(QColor(255, 0, 255));
    const QImage painted = centralwidget(form)->grab().toImage();
    QCOMPARE(painted.devicePixelRatio(), 2.0);
    int differentFromUpscale = 0;
    const QImage blunt(u":/assets/background.gif"_s);
    // Samples a grid over the 400 x 520 picture. The odd steps, 37 and 29, make the samples fall
    // on even and odd pixels alike.
    for (int y = 1; y < 520; y += 37) {
        for (int x = 1; x < 400; x += 29) {
            // childAt() takes logical coordinates, half the pixel ones: pixel (30, 38) asks about
            // the point (15, 19).
            if (centralwidget(form)->childAt(x / 2, y / 2))
                continue; // a control covers the picture there
            QVERIFY2(painted.pixel(x, y) == sharp.pixel(x, y),
                     qPrintable(u"at %1,%2"_s.arg(x).arg(y)));
            // The 1x pixel at half the coordinates is what plain doubling would show. If it
            // matched at every sample, the equality check above would also accept an upscaled
            // picture.
            differentFromUpscale += blunt.pixel(x / 2, y / 2) != sharp.pixel(x, y);
        }
    }
    QVERIFY(differentFromUpscale > 0); // the samples can tell the two apart
    // Beyond the picture, the window's colour.
    QCOMPARE(QColor(painted.pixel(900, 1000)), QColor(255, 0, 255));
}

void TestHighDpi::windowIconHasDoubledSizes()
{
    const QIcon icon = form->windowIcon();
    // These are the pixel sizes of the 16, 32 and 48 icons at twice the scale.
    for (QSize s : {QSize(32, 32), QSize(64, 64), QSize(96, 96)})
        QVERIFY2(icon.availableSizes().contains(s), qPrintable(QString::number(s.width())));
    // The request is in logical units: 48 x 48 must come back as 96 x 96 pixels marked with ratio
    // 2.
    const QPixmap shown = icon.pixmap(QSize(48, 48));
    QCOMPARE(shown.devicePixelRatio(), 2.0);
    QCOMPARE(shown.size(), QSize(96, 96));
}

QTEST_MAIN(TestHighDpi)
#include "tst_highdpi.moc"
