// SPDX-FileCopyrightText: 2026 The Quizzolo authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "support/controls.h"
#include "ui/graphicbutton.h"
#include "ui/tavolaform.h"

#include <QMenu>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTest>
#include <QToolTip>
#include <memory>

using namespace Qt::StringLiterals;

// The window on the screens players have: run once per screen (the offscreen
// platform's screen configurations in support/screens/), at scales 1 to 2.
class TestScreens : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void buttonsPaintPictureAndCaption_data();
    void buttonsPaintPictureAndCaption();
    void popupsKeepTheDesktopLook_data();
    void popupsKeepTheDesktopLook();
    void everyControlCanBeSeen_data();
    void everyControlCanBeSeen();
    void everyTextFitsItsControl();
    void clockPictureDrawnWholeAtTheScale();
    void focusIsSeenOnEveryControl_data();
    void focusIsSeenOnEveryControl();
    void focusedControlIsBroughtIntoView();
    void recordLineIsInViewByKeyboard();
    void restoredPlaceIsOnTheScreen();
    void opensOnTheScreenOfTheBoxes();

private:
    TavolaForm *form = nullptr;
};

namespace {

// The screen is at least the design's 1280 x 1024 (in logical pixels).
bool designSized(const QScreen *screen)
{
    return screen->availableGeometry().width() >= 1280
            && screen->availableGeometry().height() >= 1024;
}

// The smallest rectangle holding the pixels in `within` that are not `back`.
QRect inkBox(const QImage &image, const QRect &within, QRgb back)
{
    QRect box;
    for (int y = within.top(); y <= within.bottom(); ++y)
        for (int x = within.left(); x <= within.right(); ++x)
            if (image.pixel(x, y) != back)
                box |= QRect(x, y, 1, 1);
    return box;
}

// Shown, and the scroll bars laid out anew for the client area's scale,
// as they are before the player can see them.
bool shownAndLaidOut(QWidget *form)
{
    if (!QTest::qWaitForWindowExposed(form))
        return false;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    return true;
}

// The smallest rectangle holding the pixels of a picture that are not clear.
QRect opaqueBox(const QImage &picture)
{
    QRect box;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (qAlpha(picture.pixel(x, y)) > 0)
                box |= QRect(x, y, 1, 1);
    return box;
}

QRect scaled(const QRect &r, qreal ratio)
{
    return QRect(qRound(r.x() * ratio), qRound(r.y() * ratio), qRound(r.width() * ratio),
                 qRound(r.height() * ratio));
}

} // namespace

void TestScreens::init()
{
    QCursor::setPos(QGuiApplication::primaryScreen()->geometry().center());
    form = new TavolaForm;
    form->buildControls();
}

void TestScreens::cleanup()
{
    QToolTip::hideText();
    delete form;
}

void TestScreens::buttonsPaintPictureAndCaption_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("cmdNext enabled -> picture and 'Nuovo calcolo'") << u"cmdNext"_s << true;
    QTest::newRow("cmdNext disabled -> picture and 'Nuovo calcolo'") << u"cmdNext"_s << false;
    QTest::newRow("cmdExit -> picture and 'Exit'") << u"cmdExit"_s << true;
}

// The same button at every scale, only sharper: the picture centred at the
// top, the caption under it.
void TestScreens::buttonsPaintPictureAndCaption()
{
    QFETCH(QString, button);
    QFETCH(bool, enabled);
    auto *b = form->findChild<GraphicButton *>(button);
    QVERIFY(b);
    b->setEnabled(enabled);
    form->show();
    QVERIFY(shownAndLaidOut(form));
    txtAnswer(form)->setFocus();

    const QImage shot = b->grab().toImage();
    const qreal ratio = shot.devicePixelRatio();
    QCOMPARE(ratio, form->devicePixelRatio());
    const QRgb back = b->property("backColor").value<QColor>().rgb();
    const int w = b->width(), h = b->height();

    // Where the picture's own ink lies in the picture, in logical pixels.
    const QPixmap picture = b->shownPicture();
    const QRect pictureInk = opaqueBox(picture.toImage());
    const QSize logical = picture.deviceIndependentSize().toSize();
    QCOMPARE(logical, QSize(32, 32));
    const QRect expected = scaled(QRect(pictureInk.x() / picture.devicePixelRatio(),
                                        pictureInk.y() / picture.devicePixelRatio(),
                                        pictureInk.width() / picture.devicePixelRatio(),
                                        pictureInk.height() / picture.devicePixelRatio())
                                          .translated((w - logical.width()) / 2, 6),
                                  ratio);
    const QRect pictureBand = scaled(QRect(3, 3, w - 6, 6 + logical.height() - 3), ratio);
    const QRect found = inkBox(shot, pictureBand, back);
    QVERIFY2(qAbs(found.left() - expected.left()) <= 2
                     && qAbs(found.right() - expected.right()) <= 2
                     && qAbs(found.top() - expected.top()) <= 2,
             qPrintable(u"picture at %1,%2 %3x%4, expected at %5,%6 %7x%8"_s.arg(found.x())
                                .arg(found.y())
                                .arg(found.width())
                                .arg(found.height())
                                .arg(expected.x())
                                .arg(expected.y())
                                .arg(expected.width())
                                .arg(expected.height())));

    // The caption: ink under the picture, centred like it.
    const QRect textBand = scaled(
            QRect(4, 6 + logical.height() + 2, w - 8, h - 6 - logical.height() - 5), ratio);
    const QRect caption = inkBox(shot, textBand, back);
    QVERIFY2(caption.width() >= 10 * ratio && caption.height() >= 5 * ratio,
             qPrintable(u"caption ink %1x%2"_s.arg(caption.width()).arg(caption.height())));
    QVERIFY2(qAbs(caption.center().x() - shot.width() / 2) <= 4 * ratio,
             qPrintable(
                     u"caption centred at %1 of %2"_s.arg(caption.center().x()).arg(shot.width())));
}

void TestScreens::popupsKeepTheDesktopLook_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<bool>("menu");
    QTest::newRow("txtAnswer tooltip -> desktop font") << u"txtAnswer"_s << false;
    QTest::newRow("lblScore tooltip -> desktop font") << u"lblScore"_s << false;
    QTest::newRow("txtAnswer context menu -> desktop font") << u"txtAnswer"_s << true;
}

// The controls' large fonts and colours stay on the controls: their tooltips
// and menus look like every other program's.
void TestScreens::popupsKeepTheDesktopLook()
{
    QFETCH(QString, control);
    QFETCH(bool, menu);
    form->show();
    QVERIFY(shownAndLaidOut(form));
    auto *w = form->findChild<QWidget *>(control);
    QVERIFY(w);

    QWidget *popup = nullptr;
    std::unique_ptr<QMenu> contextMenu;
    QFont desktop;
    if (menu) {
        auto *box = qobject_cast<QLineEdit *>(w);
        contextMenu.reset(box->createStandardContextMenu());
        contextMenu->ensurePolished();
        popup = contextMenu.get();
        desktop = QApplication::font("QMenu");
    } else {
        QVERIFY(!w->toolTip().isEmpty());
        QToolTip::showText(w->mapToGlobal(QPoint(2, 2)), w->toolTip(), w);
        for (QWidget *top : QApplication::topLevelWidgets())
            if (top->inherits("QTipLabel") && top->isVisible())
                popup = top;
        QVERIFY(popup);
        desktop = QToolTip::font();
    }
    QCOMPARE(popup->font().pointSizeF(), desktop.pointSizeF());
    QCOMPARE(popup->font().bold(), desktop.bold());
    QVERIFY2(popup->sizeHint().height() < (menu ? 400 : 40),
             qPrintable(QString::number(popup->sizeHint().height())));
    const QColor cyan(0, 255, 255);
    QVERIFY(popup->palette().color(popup->backgroundRole()) != cyan);
}

void TestScreens::everyControlCanBeSeen_data()
{
    QTest::addColumn<bool>("maximised");
    QTest::newRow("maximised -> every control in view") << true;
    QTest::newRow("restored -> every control in view") << false;
}

// Every control, the record line included, is on the screen, or comes into
// the window's view by scrolling; on a screen of the design's size, nothing
// scrolls.
void TestScreens::everyControlCanBeSeen()
{
    QFETCH(bool, maximised);
    if (maximised)
        form->showMaximized();
    else
        form->show();
    QVERIFY(shownAndLaidOut(form));
    const QRect available = form->screen()->availableGeometry();
    const auto where = [&] {
        QString text;
        QDebug(&text) << "available" << available << "frame" << form->frameGeometry() << "window"
                      << form->geometry() << "place" << form->restoredGeometry();
        return text;
    };
    QTRY_VERIFY2(available.contains(form->frameGeometry()), qPrintable(where()));
    // However the window lets the player scroll, if it does.
    QScrollArea *area = form->findChild<QScrollArea *>();
    if (designSized(form->screen())) {
        QVERIFY(!area || !area->verticalScrollBar()->isVisible());
        QVERIFY(!area || !area->horizontalScrollBar()->isVisible());
    }
    for (QWidget *control :
         centralwidget(form)->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
        if (!control->isVisible() || control->objectName() == u"Command1")
            continue; // Command1 lies under cmdNext
        if (area) {
            const QPoint centre = control->geometry().center();
            area->ensureVisible(centre.x(), centre.y(), control->width() / 2 + 1,
                                control->height() / 2 + 1);
        }
        const QRect shownPart = centralwidget(form)->visibleRegion().boundingRect();
        const QRect shown
                = QRect(centralwidget(form)->mapToGlobal(shownPart.topLeft()), shownPart.size())
                          .intersected(available);
        const QRect at(control->mapToGlobal(QPoint(0, 0)), control->size());
        QVERIFY2(shown.contains(at),
                 qPrintable(u"%1 at %2,%3 %4x%5"_s.arg(control->objectName())
                                    .arg(at.x())
                                    .arg(at.y())
                                    .arg(at.width())
                                    .arg(at.height())));
    }
}

// Wherever the client area is scaled, the texts shrink with their controls:
// the widest question, verdict and counts, and every caption, fit inside.
void TestScreens::everyTextFitsItsControl()
{
    form->showQuestion(u"3"_s, u"10"_s);
    form->showVerdict(u"Sbagliato!! 30"_s);
    form->showCounts(u"99"_s, u"99"_s, u"198"_s);
    txtAnswer(form)->setText(u"30"_s);
    form->showMaximized();
    QVERIFY(shownAndLaidOut(form));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    for (QWidget *control :
         centralwidget(form)->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
        QString text;
        QRect room = control->contentsRect();
        int flags = Qt::AlignLeft | Qt::AlignTop;
        if (auto *label = qobject_cast<QLabel *>(control)) {
            text = label->text();
            if (label->wordWrap())
                flags |= Qt::TextWordWrap;
        } else if (auto *box = qobject_cast<QLineEdit *>(control)) {
            text = box->text();
            QStyleOptionFrame option;
            option.initFrom(box);
            room = box->style()->subElementRect(QStyle::SE_LineEditContents, &option, box);
        } else {
            continue; // the buttons' captions are painted to their own rules
        }
        if (text.isEmpty() || !control->isVisible())
            continue;
        control->ensurePolished();
        // The ink of one line (the design's labels are lower than their
        // fonts' line spacing here); wrapped lines by their spacing.
        const QFontMetrics metrics = control->fontMetrics();
        const bool wraps = flags & Qt::TextWordWrap && text.contains(u' ')
                && metrics.horizontalAdvance(text) > room.width();
        const QRect needs
                = wraps ? metrics.boundingRect(room, flags, text) : metrics.tightBoundingRect(text);
        QVERIFY2(needs.width() <= room.width() + 1 && needs.height() <= room.height() + 1,
                 qPrintable(u"%1: «%2» needs %3x%4, has %5x%6"_s.arg(control->objectName(), text)
                                    .arg(needs.width())
                                    .arg(needs.height())
                                    .arg(room.width())
                                    .arg(room.height())));
    }
}

// The alarm clock is drawn whole wherever the client area is scaled down,
// as the background picture is: not cut by its shrunken frame.
void TestScreens::clockPictureDrawnWholeAtTheScale()
{
    form->showMaximized();
    QVERIFY(shownAndLaidOut(form));
    QLabel *image = Image1(form);
    const qreal scale = image->width() / 32.0;
    QCOMPARE(image->height() / 32.0, scale);

    // Where the picture's ink lies in the picture, in logical pixels.
    const QImage source(u":/assets/clock.ico"_s);
    QCOMPARE(source.size(), QSize(32, 32));
    const QRect sourceInk = opaqueBox(source);
    const QRectF expected(sourceInk.x() * scale, sourceInk.y() * scale, sourceInk.width() * scale,
                          sourceInk.height() * scale);

    // The picture's corner is clear: what shows there is the label's back.
    const QImage shot = image->grab().toImage();
    const qreal ratio = shot.devicePixelRatio();
    const QRect ink = inkBox(shot, shot.rect(), shot.pixel(0, 0));
    const QRectF found(ink.x() / ratio, ink.y() / ratio, ink.width() / ratio, ink.height() / ratio);
    const qreal slack = 1.5;
    QVERIFY2(qAbs(found.left() - expected.left()) <= slack
                     && qAbs(found.top() - expected.top()) <= slack
                     && qAbs(found.right() - expected.right()) <= slack
                     && qAbs(found.bottom() - expected.bottom()) <= slack,
             qPrintable(u"at scale %1 the clock's ink is %2,%3 to %4,%5, expected %6,%7 to %8,%9"_s
                                .arg(scale)
                                .arg(found.left())
                                .arg(found.top())
                                .arg(found.right())
                                .arg(found.bottom())
                                .arg(expected.left())
                                .arg(expected.top())
                                .arg(expected.right())
                                .arg(expected.bottom())));
}

namespace {

// Where the client area shows on the screen.
QRect shownOnScreen(TavolaForm *form)
{
    const QRect shownPart = centralwidget(form)->visibleRegion().boundingRect();
    return QRect(centralwidget(form)->mapToGlobal(shownPart.topLeft()), shownPart.size());
}

QRect onScreen(const QWidget *control)
{
    return QRect(control->mapToGlobal(QPoint(0, 0)), control->size());
}

// The two factors whole, and the answer box from its left edge for at
// least the two digits of a product.
bool questionInView(TavolaForm *form)
{
    const QRect shown = shownOnScreen(form);
    QLineEdit *box = txtAnswer(form);
    const int twoDigits = box->fontMetrics().horizontalAdvance(u"00"_s) + box->textMargins().left()
            + box->contentsMargins().left() + 4;
    return shown.contains(onScreen(lblNum1(form))) && shown.contains(onScreen(lblNum2(form)))
            && shown.contains(QRect(onScreen(box).topLeft(), QSize(twoDigits, box->height())));
}

} // namespace

void TestScreens::focusIsSeenOnEveryControl_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("other"); // where the focus goes next
    QTest::newRow("answer box -> ringed") << u"txtAnswer"_s << u"cmdExit"_s;
    QTest::newRow("cmdNext -> ringed") << u"cmdNext"_s << u"txtAnswer"_s;
    QTest::newRow("Exit -> ringed") << u"cmdExit"_s << u"txtAnswer"_s;
    QTest::newRow("the stop under cmdNext -> ringed") << u"Command1"_s << u"cmdExit"_s;
}

// The control with the keyboard has a ring of the style's focus colour
// round it, at every scale (under cmdNext too); it goes with the focus.
void TestScreens::focusIsSeenOnEveryControl()
{
    QFETCH(QString, control);
    QFETCH(QString, other);
    form->showMaximized();
    QVERIFY(shownAndLaidOut(form));
    QApplication::setActiveWindow(form);
    auto *focused = form->findChild<QWidget *>(control);
    QVERIFY(focused);
    focused->setEnabled(true); // cmdNext, as after a verdict
    focused->setFocus();
    QTRY_VERIFY(focused->hasFocus());
    const QColor ring = form->palette().color(QPalette::Active, QPalette::Highlight);

    // The middle of each side, half a band inside the ring's outer band.
    const QRect at(focused->mapTo(form, QPoint(0, 0)), focused->size());
    const qreal out = 3.5;
    const QList<QPointF> sides{QPointF(at.left() - out, at.center().y()),
                               QPointF(at.right() + 1 + out, at.center().y()),
                               QPointF(at.center().x(), at.top() - out),
                               QPointF(at.center().x(), at.bottom() + 1 + out)};
    const QRegion shown = centralwidget(form)->visibleRegion().translated(
            centralwidget(form)->mapTo(form, QPoint(0, 0)));
    const auto ringedSides = [&] {
        const QImage shot = form->grab().toImage();
        const qreal ratio = shot.devicePixelRatio();
        int ringed = 0;
        int room = 0;
        for (const QPointF &side : sides) {
            if (!shown.contains(side.toPoint()))
                continue; // the control touches the client area's edge there
            ++room;
            const QPoint pixel(int(side.x() * ratio), int(side.y() * ratio));
            ringed += QColor(shot.pixel(pixel)) == ring;
        }
        return std::pair{ringed, room};
    };
    const auto [ringed, room] = ringedSides();
    QVERIFY2(room >= 2, qPrintable(QString::number(room)));
    QCOMPARE(ringed, room);

    form->findChild<QWidget *>(other)->setFocus();
    QTRY_VERIFY(!focused->hasFocus());
    QCOMPARE(ringedSides().first, 0);
}

// Focused, a control comes into view whole; the answer box with its
// question, whole where the view is wide enough.
void TestScreens::focusedControlIsBroughtIntoView()
{
    form->showMaximized();
    QVERIFY(shownAndLaidOut(form));
    QApplication::setActiveWindow(form);
    auto *area = form->findChild<QScrollArea *>();
    const auto scrollAway = [area] {
        if (area) {
            area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
            area->horizontalScrollBar()->setValue(area->horizontalScrollBar()->maximum());
        }
    };
    scrollAway();
    txtAnswer(form)->setFocus();
    QTRY_VERIFY(txtAnswer(form)->hasFocus());
    QVERIFY(questionInView(form));
    const int questionWidth = onScreen(txtAnswer(form)).right() - onScreen(lblNum1(form)).left();
    if (shownOnScreen(form).width() > questionWidth + 16)
        QVERIFY(shownOnScreen(form).contains(onScreen(txtAnswer(form))));

    scrollAway();
    cmdExit(form)->setFocus();
    QTRY_VERIFY(cmdExit(form)->hasFocus());
    QVERIFY(shownOnScreen(form).contains(onScreen(cmdExit(form))));
}

// The record the player must beat is on screen without a mouse: on a
// screen a little smaller than the design the client area is scaled down
// to fit, the digits still far larger than the desktop's text; on a
// smaller one still, Page Down from the answer box brings it into view and
// Page Up goes back to the question. On the design's screen nothing moves.
void TestScreens::recordLineIsInViewByKeyboard()
{
    const QString fit = qEnvironmentVariable("QUIZZOLO_SCREEN_FIT");
    if (fit.isEmpty())
        QSKIP("run by ctest, which says what the screen does");
    form->showMaximized();
    QVERIFY(shownAndLaidOut(form));
    QApplication::setActiveWindow(form);
    txtAnswer(form)->setFocus();
    QTRY_VERIFY(txtAnswer(form)->hasFocus());
    auto *area = form->findChild<QScrollArea *>();
    QVERIFY(area);
    const auto inView = [&](std::initializer_list<QWidget *> controls) {
        const QRect viewport(area->viewport()->mapToGlobal(QPoint(0, 0)), area->viewport()->size());
        for (QWidget *control : controls)
            if (!viewport.contains(QRect(control->mapToGlobal(QPoint(0, 0)), control->size())))
                return false;
        return true;
    };
    const auto recordLine
            = {static_cast<QWidget *>(lblnome(form)), static_cast<QWidget *>(lblpunti(form)),
               form->findChild<QWidget *>(u"Label12"_s), form->findChild<QWidget *>(u"Label13"_s)};
    const auto question
            = {static_cast<QWidget *>(lblNum1(form)), static_cast<QWidget *>(lblNum2(form)),
               static_cast<QWidget *>(txtAnswer(form))};
    if (fit == u"scrolls") {
        QVERIFY(area->verticalScrollBar()->isVisible());
        for (int i = 0; i < 10 && !inView(recordLine); ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageDown);
        QVERIFY(inView(recordLine));
        // Back up to the top: the question in view, with the focused box.
        for (int i = 0; i < 10 && area->verticalScrollBar()->value() > 0; ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageUp);
        QCOMPARE(area->verticalScrollBar()->value(), 0);
        QVERIFY(questionInView(form));
        QVERIFY(txtAnswer(form)->hasFocus());
        return;
    }
    QVERIFY(!area->verticalScrollBar()->isVisible());
    QVERIFY(!area->horizontalScrollBar()->isVisible());
    QVERIFY(inView(recordLine));
    QVERIFY(inView(question));
    if (fit == u"design") {
        QCOMPARE(cmdNext(form)->geometry(), QRect(280, 352, 121, 73));
        QCOMPARE(Label5(form)->font().pointSizeF(), 24.0);
        return;
    }
    QVERIFY(cmdNext(form)->width() < 121);
    QVERIFY(QFontInfo(lblNum1(form)->font()).pixelSize()
            > 2 * QFontInfo(QApplication::font()).pixelSize());
}

// Restored, the window keeps the design's place on its screen where the
// screen has room for it, and stays within the screen where it has not.
void TestScreens::restoredPlaceIsOnTheScreen()
{
    const QScreen *screen = form->screen();
    const QRect place = form->restoredGeometry();
    QVERIFY(screen->availableGeometry().contains(place));
    if (designSized(screen)) {
        const QPoint clientArea = place.topLeft() - screen->geometry().topLeft()
                + QPoint(0, form->menuBar()->sizeHint().height());
        QCOMPARE(clientArea, QPoint(136, 88));
        QCOMPARE(place.width(), 792);
    }
}

// A box with no parent shows on the screen under the pointer; the window
// comes to the same screen.
void TestScreens::opensOnTheScreenOfTheBoxes()
{
    for (QScreen *where : QGuiApplication::screens()) {
        delete form;
        QCursor::setPos(where->geometry().center());
        form = new TavolaForm;
        form->buildControls();
        form->showMaximized();
        QVERIFY(shownAndLaidOut(form));
        QCOMPARE(form->screen(), where);
        QTRY_VERIFY(where->availableGeometry().contains(form->frameGeometry()));
        form->showNormal();
        QTRY_VERIFY(where->availableGeometry().contains(form->frameGeometry()));
    }
}

QTEST_MAIN(TestScreens)
#include "tst_screens.moc"
