// SPDX-FileCopyrightText: 2026 The Quizzolo authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/tavolaform.h"

#include "ui/graphicbutton.h"
#include "ui/pictures.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>
#include <QScrollArea>
#include <QTimer>
#include <algorithm>
#include <utility>

namespace {

// The client area below the menu bar, when the window is not maximised.
const QRect designClientArea(136, 88, 792, 554);

// The design's faces, where the system lacks them, fall back on
// metric-compatible ones.
void substituteOldFonts()
{
    static const bool done = [] {
        QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"),
                                   {QStringLiteral("Microsoft Sans Serif"),
                                    QStringLiteral("Liberation Sans"), QStringLiteral("Arial")});
        QFont::insertSubstitutions(QStringLiteral("Arial Black"),
                                   {QStringLiteral("Liberation Sans"), QStringLiteral("Arial")});
        return true;
    }();
    Q_UNUSED(done);
}

// The icon pointer: a small square within a square.
QCursor iconPointer()
{
    const qreal ratio = qApp->devicePixelRatio() > 1.0 ? 2.0 : 1.0;
    QPixmap pm(QSize(17, 17) * ratio);
    pm.setDevicePixelRatio(ratio);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::white);
    p.drawRect(0, 0, 16, 16);
    p.drawRect(5, 5, 6, 6);
    p.end();
    return QCursor(pm, 8, 8);
}

} // namespace

TavolaForm::TavolaForm(QWidget *parent) : QMainWindow(parent), Ui::TavolaForm()
{
    setAttribute(Qt::WA_DeleteOnClose, false);
    Timer1 = new QTimer(this);
    Timer1->setInterval(1000);
    Timer1->start();
}

void TavolaForm::buildControls()
{
    if (m_built)
        return;
    m_built = true;
    substituteOldFonts();
    setupUi(this);
    scrollWhenSmall();

    // The window opens where the boxes before it were: Qt puts a box with no
    // parent on the screen under the pointer.
    if (QScreen *here = QGuiApplication::screenAt(QCursor::pos()))
        setScreen(here);
    setGeometry(restoredGeometry());
    applyDesignExtras();

    // Earlier controls in form order lie above later ones.
    const QList<QWidget *> inFormOrder
            = centralwidget->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
    for (auto it = inFormOrder.crbegin(); it != inFormOrder.crend(); ++it)
        (*it)->raise();

    for (QLabel *label : centralwidget->findChildren<QLabel *>()) {
        if (!label->property("autoSize").toBool())
            continue;
        // Its text plus its border: Qt would indent a framed label all round.
        label->setIndent(0);
        label->setMargin(0);
        m_autoSizeLabels.append(label);
    }
    fitAutoSizeLabels();
    centralwidget->installEventFilter(this);

    // Before the game's own handler clears the box for the next question: a
    // screen reader that sees the box change while it lacks the focus takes
    // it as already read, and stays silent when the focus arrives.
    connect(cmdNext, &QPushButton::clicked, this, [this] { txtAnswer->setFocus(); });

    for (QWidget *w : {static_cast<QWidget *>(txtAnswer), static_cast<QWidget *>(cmdNext),
                       static_cast<QWidget *>(cmdExit), static_cast<QWidget *>(Command1)})
        w->installEventFilter(this);
}

// On a screen smaller than the design the client area scrolls, and every
// control keeps its designed size and place: the large digits stay large,
// and the focused control is brought into view. On a large enough screen the
// client area fills the window as it always did.
void TavolaForm::scrollWhenSmall()
{
    auto *scroller = new QScrollArea;
    scroller->setObjectName(QStringLiteral("clientScroller"));
    scroller->setFrameShape(QFrame::NoFrame);
    scroller->setFocusPolicy(Qt::NoFocus);
    scroller->setWidgetResizable(true);
    takeCentralWidget();
    // Every control at its design place, with the design's margin round them.
    centralwidget->setMinimumSize(centralwidget->childrenRect().bottomRight().x() + 8 + 1,
                                  centralwidget->childrenRect().bottomRight().y() + 8 + 1);
    scroller->setWidget(centralwidget);
    setCentralWidget(scroller);
    connect(qApp, &QApplication::focusChanged, scroller, [scroller](QWidget *, QWidget *now) {
        // The whole control, not only a box's caret.
        if (now && scroller->widget()->isAncestorOf(now)) {
            const QPoint centre = now->mapTo(scroller->widget(), now->rect().center());
            scroller->ensureVisible(centre.x(), centre.y(), now->width() / 2 + 8,
                                    now->height() / 2 + 8);
        }
    });
}

void TavolaForm::applyDesignExtras()
{
    setWindowIcon(QIcon(QStringLiteral(":/assets/window.ico")));
    const QCursor icon = iconPointer();
    for (QWidget *w : {static_cast<QWidget *>(cmdNext), static_cast<QWidget *>(Label5),
                       static_cast<QWidget *>(lblMessage)})
        w->setCursor(icon);
    // The pencil is the window surface's own; a control with no pointer of
    // its own keeps the system's for its kind (the box sets its I-beam).
    centralwidget->setCursor(QCursor(picture(QStringLiteral(":/assets/pointer.ico")), 0, 0));
    for (QWidget *w : centralwidget->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
        if (!w->testAttribute(Qt::WA_SetCursor))
            w->setCursor(Qt::ArrowCursor);

    centralwidget->setPicture(picture(QStringLiteral(":/assets/background.gif")));

    cmdNext->setPictures(picture(QStringLiteral(":/assets/next-normal.ico")),
                         picture(QStringLiteral(":/assets/next-disabled.ico")),
                         picture(QStringLiteral(":/assets/next-down.ico")));
    cmdExit->setPictures(picture(QStringLiteral(":/assets/exit.ico")));
    Image1->setPixmap(picture(QStringLiteral(":/assets/clock.ico")));
}

void TavolaForm::setBackColor(const QColor &colour)
{
    centralwidget->setBackColor(colour);
}

QColor TavolaForm::backColor() const
{
    return centralwidget->backColor();
}

static constexpr Qt::KeyboardModifiers commandModifiers
        = Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;

bool producesCharacter(const QKeyEvent *event)
{
    if (event->text().isEmpty())
        return false;
    if (event->modifiers() & commandModifiers)
        return false;
    switch (event->key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Delete:
        return false;
    default:
        return true;
    }
}

qint16 keyAsciiOf(const QString &text)
{
    const char16_t c = text.isEmpty() ? 0 : text.front().unicode();
    return c < 256 ? qint16(c) : qint16('?');
}

static bool isEnter(const QKeyEvent *event)
{
    return event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
}

bool TavolaForm::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        // Qt also moves the focus "by Tab" away from a button it disables.
        m_playerMovesFocus = key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab;
        if (isEnter(key)) {
            // Enter presses a focused command button; elsewhere it presses the
            // default button while that is enabled.
            if (auto *button = qobject_cast<QPushButton *>(watched)) {
                if (button->isEnabled())
                    button->click();
                return true;
            }
            if (cmdNext->isEnabled()) {
                cmdNext->click();
                // The new question may come with the focus already in the box.
                queueSpokenTexts(false);
                return true;
            }
        }
        if (watched == txtAnswer)
            return filterAnswerKey(key);
    } else if (event->type() == QEvent::FocusIn) {
        // Before Qt tells the screen reader of the focus, which then reads
        // the control's name and description.
        const bool byPlayer = std::exchange(m_playerMovesFocus, false);
        if (watched == txtAnswer || watched == cmdNext)
            queueSpokenTexts(byPlayer);
    } else if (event->type() == QEvent::MouseButtonPress && watched == txtAnswer) {
        m_playerMovesFocus = true;
    } else if (watched == txtAnswer && event->type() == QEvent::InputMethod) {
        // Composed and input-method text is typing too; what is still being
        // composed never shows.
        const QString committed = static_cast<QInputMethodEvent *>(event)->commitString();
        for (QChar c : committed)
            typeIntoBox(keyPressOf(QString(c)));
        return true;
    } else if (watched == centralwidget && event->type() == QEvent::LayoutRequest) {
        fitAutoSizeLabels();
    }
    return QMainWindow::eventFilter(watched, event);
}

// What KeyPress makes of one typed character: 0 when it drops it.
qint16 TavolaForm::keyPressOf(const QString &text)
{
    qint16 KeyAscii = keyAsciiOf(text);
    Q_EMIT txtAnswerKeyPress(KeyAscii);
    return KeyAscii;
}

bool TavolaForm::filterAnswerKey(QKeyEvent *event)
{
    if (!producesCharacter(event)) {
        if (event->text().isEmpty() || !(event->modifiers() & commandModifiers))
            return false;
        // With Ctrl, Alt or Meta held a key types nothing, but keeps its
        // editing role (Ctrl+A, Ctrl+C, Ctrl+V): the box gets it without text.
        QKeyEvent bare(event->type(), event->key(), event->modifiers(), event->nativeScanCode(),
                       event->nativeVirtualKey(), event->nativeModifiers(), QString(),
                       event->isAutoRepeat(), event->count(), event->device());
        QCoreApplication::sendEvent(txtAnswer, &bare);
        event->setAccepted(bare.isAccepted());
        return true;
    }
    const qint16 typed = keyAsciiOf(event->text());
    const qint16 KeyAscii = keyPressOf(event->text());
    if (KeyAscii == typed && KeyAscii != 0 && KeyAscii != 13)
        return false; // unchanged: the box takes the key itself
    typeIntoBox(KeyAscii);
    return true;
}

// What KeyPress left of a typed character goes into the box: 8 erases, 0
// (dropped) and 13 (Enter, which the box has no use for) do nothing.
void TavolaForm::typeIntoBox(qint16 KeyAscii)
{
    if (KeyAscii == 8)
        txtAnswer->backspace();
    else if (KeyAscii != 0 && KeyAscii != 13)
        txtAnswer->insert(QString(QChar(char16_t(quint8(KeyAscii)))));
}

// After the handler that moved the focus or posed the question has run to
// its end, and before the screen reader's questions about the focus are
// answered (they arrive as later events).
void TavolaForm::queueSpokenTexts(bool withTimeLeft)
{
    QMetaObject::invokeMethod(
            this, [this, withTimeLeft] { updateSpokenTexts(withTimeLeft); }, Qt::QueuedConnection);
}

// What a screen reader says as the focus moves: the question on the answer
// box, the verdict and the three counts on cmdNext. The time left only when
// the player brings the focus back to the box, so that nothing chatters.
void TavolaForm::updateSpokenTexts(bool withTimeLeft)
{
    if (!lblNum1->text().isEmpty()) {
        const QString question
                = QStringLiteral("Quanto fa %1 per %2?").arg(lblNum1->text(), lblNum2->text());
        if (txtAnswer->accessibleName() != question)
            txtAnswer->setAccessibleName(question);
    }
    QString purpose = QStringLiteral("scrivi qui il prodotto e premi Invio");
    const QStringList clock = lblconto->text().split(u':');
    if (withTimeLeft && clock.size() == 3)
        purpose += QStringLiteral(". Restano %1 minuti e %2 secondi")
                           .arg(clock[0].toInt() * 60 + clock[1].toInt())
                           .arg(clock[2].toInt());
    if (txtAnswer->accessibleDescription() != purpose)
        txtAnswer->setAccessibleDescription(purpose);

    QString verdict = lblMessage->text();
    if (!verdict.isEmpty()) {
        if (verdict.back().isLetterOrNumber())
            verdict += u'.';
        verdict += QStringLiteral(" Esatte %1, errate %2, totali %3.")
                           .arg(lblScore->text(), lblScore1->text(), lblScore2->text());
    }
    if (cmdNext->accessibleDescription() != verdict)
        cmdNext->setAccessibleDescription(verdict);
}

void TavolaForm::fitAutoSizeLabels()
{
    for (QLabel *label : std::as_const(m_autoSizeLabels)) {
        label->ensurePolished(); // the style sheet sets the font
        const QSize fit = label->sizeHint();
        if (label->size() != fit)
            label->resize(fit); // keeps left and top
    }
}

// Captions set while the window was hidden are fitted when it shows.
void TavolaForm::showEvent(QShowEvent *event)
{
    fitAutoSizeLabels();
    QMainWindow::showEvent(event);
    keepInPlace();
}

void TavolaForm::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    Q_EMIT resized();
}

void TavolaForm::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange)
        Q_EMIT resized();
}

// The window's own geometry (menu bar included, frame excluded) that puts
// the client area where the design has it on its screen, kept, frame and
// all, within the screen's available area.
QRect TavolaForm::restoredGeometry() const
{
    const int menuHeight = menubar->sizeHint().height();
    const QScreen *on = screen();
    QRect place = designClientArea.adjusted(0, -menuHeight, 0, 0);
    if (!on)
        return place;
    place.translate(on->geometry().topLeft());
    // The frame is known once the window manager has framed the window;
    // until then, room for a usual title bar and border.
    const QRect frame = frameGeometry();
    const QMargins border = frame != geometry()
            ? QMargins(geometry().left() - frame.left(), geometry().top() - frame.top(),
                       frame.right() - geometry().right(), frame.bottom() - geometry().bottom())
            : QMargins(8, 32, 8, 8);
    const QRect room = on->availableGeometry().marginsRemoved(border);
    place.setSize(place.size().boundedTo(room.size()));
    place.moveLeft(std::clamp(place.left(), room.left(), room.right() + 1 - place.width()));
    place.moveTop(std::clamp(place.top(), room.top(), room.bottom() + 1 - place.height()));
    return place;
}

// The window cannot be moved: a restored window goes back to its place.
// (Where the platform does not let a program place its window, as on
// Wayland, this does nothing.)
void TavolaForm::moveEvent(QMoveEvent *event)
{
    QMainWindow::moveEvent(event);
    keepInPlace();
}

// Also when the window first gets its frame, which may not fit the screen.
void TavolaForm::keepInPlace()
{
    const QRect place = restoredGeometry();
    const bool inPlace
            = geometry().topLeft() == place.topLeft() && size().boundedTo(place.size()) == size();
    if (!m_built || inPlace || windowState() != Qt::WindowNoState) {
        m_moveReverts = 0;
        return;
    }
    if (isVisible() && m_moveReverts++ < 3) {
        QTimer::singleShot(0, this, [this] {
            if (windowState() == Qt::WindowNoState) {
                const QRect place = restoredGeometry();
                setGeometry(QRect(place.topLeft(), size().boundedTo(place.size())));
            }
        });
    }
}

void TavolaForm::closeEvent(QCloseEvent *event)
{
    event->accept();
    Q_EMIT closeRequested();
}
