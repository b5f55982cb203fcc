// SPDX-FileCopyrightText: 2026 The Quizzolo authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/tavolaform.h"

#include "core/textnumber.h"
#include "ui/focusframe.h"
#include "ui/graphicbutton.h"
#include "ui/pictures.h"
#include "ui/statusline.h"
#include "ui_tavolaform.h"

#include <QAccessible>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QProxyStyle>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QStyleFactory>
#include <QTimer>
#include <algorithm>
#include <cmath>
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

namespace {

// Alt alone takes the menu bar in the keyboard, whatever the desktop's
// style says: the menu "nuovo" must be reachable without a pointer.
class MenuKeysStyle : public QProxyStyle
{
public:
    explicit MenuKeysStyle(const QString &base) : QProxyStyle(QStyleFactory::create(base)) { }
    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                  QStyleHintReturn *returned) const override
    {
        if (hint == SH_MenuBar_AltKeyNavigation)
            return 1;
        return QProxyStyle::styleHint(hint, option, widget, returned);
    }
};

// A window still being built tells a screen reader nothing: it reads every
// control once the window shows. Without this, the design's texts, the
// first captions and each control's showing reach it as some ninety
// updates before the window is there, and the first question waits.
TavolaForm *s_building = nullptr;
QAccessible::UpdateHandler s_otherHandler = nullptr;

void quietWhileBuilding(QAccessibleEvent *event)
{
    auto *widget = qobject_cast<QWidget *>(event->object());
    if (s_building && widget && (widget == s_building || s_building->isAncestorOf(widget))
        && (widget != s_building || !s_building->isVisible()))
        return;
    // Everything else (a box shown meanwhile) goes on as usual.
    QAccessible::installUpdateHandler(s_otherHandler);
    QAccessible::updateAccessibility(event);
    QAccessible::installUpdateHandler(quietWhileBuilding);
}

void quietUntilShown(TavolaForm *form)
{
    if (s_building)
        return;
    s_building = form;
    s_otherHandler = QAccessible::installUpdateHandler(quietWhileBuilding);
}

void speakAgain(const TavolaForm *form)
{
    if (s_building != form)
        return;
    QAccessible::installUpdateHandler(s_otherHandler);
    s_building = nullptr;
}

} // namespace

TavolaForm::TavolaForm(QWidget *parent) : QMainWindow(parent), m_ui(new Ui::TavolaForm)
{
    setAttribute(Qt::WA_DeleteOnClose, false);
}

TavolaForm::~TavolaForm()
{
    // The focus leaves each control as it is deleted, after this form's own
    // members are gone: nothing of this form may hear of it.
    disconnect(qApp, nullptr, this, nullptr);
    speakAgain(this);
}

void TavolaForm::buildControls()
{
    if (m_built)
        return;
    m_built = true;
    quietUntilShown(this);
    substituteOldFonts();
    m_ui->setupUi(this);
    // Under cmdNext, with the hidden focus stop, scaled with the controls.
    m_statusLine = new StatusLine(m_ui->centralwidget);
    m_statusLine->setObjectName(QStringLiteral("statusLine"));
    m_statusLine->setGeometry(m_ui->Command1->geometry());
    m_statusLine->setRecord(m_spoken.recordHolder());
    scrollWhenSmall();

    // The window opens where the boxes before it were: Qt puts a box with no
    // parent on the screen under the pointer.
    if (QScreen *here = QGuiApplication::screenAt(QCursor::pos()))
        setScreen(here);
    setGeometry(restoredGeometry());
    applyDesignExtras();

    // Earlier controls in form order lie above later ones.
    const QList<QWidget *> inFormOrder
            = m_ui->centralwidget->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
    for (auto it = inFormOrder.crbegin(); it != inFormOrder.crend(); ++it)
        (*it)->raise();

    for (QLabel *label : m_ui->centralwidget->findChildren<QLabel *>()) {
        if (!label->property("autoSize").toBool())
            continue;
        // Its text plus its border: Qt would indent a framed label all round.
        label->setIndent(0);
        label->setMargin(0);
        m_autoSizeLabels.append(label);
    }
    fitAutoSizeLabels();
    m_ui->centralwidget->installEventFilter(this);

    m_answerKeys = std::make_unique<AnswerKeys>(m_ui->txtAnswer);
    m_answerKeys->setHandler(m_keyPress);
    connect(m_ui->txtAnswer, &QLineEdit::textChanged, this, &TavolaForm::answerChanged);
    connect(m_ui->cmdNext, &QPushButton::clicked, this, &TavolaForm::nextClicked);
    connect(m_ui->cmdExit, &QPushButton::clicked, this, &TavolaForm::exitRequested);
    connect(m_ui->Next, &QAction::triggered, this, &TavolaForm::newGameAsked);
    // Where the keyboard is, seen: the style's own mark is faint or none on
    // the design's colours. Made after the controls, to lie above them.
    auto *focusFrame = new FocusFrame(m_ui->centralwidget);
    connect(qApp, &QApplication::focusChanged, this, [this, focusFrame](QWidget *, QWidget *now) {
        bringIntoView(now);
        const bool ours = now && m_ui->centralwidget->isAncestorOf(now);
        if (ours)
            m_gameFocus = now;
        focusFrame->follow(ours ? now : nullptr);
    });
    // "nuovo" without a pointer: Ctrl+N at any time, or Alt or F10 to the
    // menu bar and the arrows, as in other programs. The answer box tells
    // both when the player comes back to it.
    m_ui->Next->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    m_ui->menubar->setStyle(new MenuKeysStyle(m_ui->menubar->style()->name()));
    m_ui->menubar->style()->setParent(m_ui->menubar);
    auto *toMenu = new QShortcut(QKeySequence(Qt::Key_F10), this);
    connect(toMenu, &QShortcut::activated, this, [] {
        // What Alt alone does: the menu bar takes the keyboard.
        QWidget *focused = QApplication::focusWidget();
        if (!focused)
            return;
        for (const QEvent::Type type : {QEvent::ShortcutOverride, QEvent::KeyPress}) {
            QKeyEvent press(type, Qt::Key_Alt, Qt::AltModifier);
            QCoreApplication::sendEvent(focused, &press);
        }
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Alt, Qt::NoModifier);
        QCoreApplication::sendEvent(focused, &release);
    });

    for (QWidget *w :
         {static_cast<QWidget *>(m_ui->txtAnswer), static_cast<QWidget *>(m_ui->cmdNext),
          static_cast<QWidget *>(m_ui->cmdExit), static_cast<QWidget *>(m_ui->Command1)})
        w->installEventFilter(this);
}

// The focus goes into the box before the game clears it for the next
// question: a screen reader that sees the box change while it lacks the
// focus takes it as already read, and stays silent when the focus arrives.
// The spoken texts follow the new question even when the focus was in the
// box already (Enter there while cmdNext is enabled), so no focus event
// brings them.
void TavolaForm::nextClicked()
{
    m_ui->txtAnswer->setFocus();
    Q_EMIT nextRequested();
    queueSpokenTexts(false);
}

// However "nuovo" was reached, the keyboard goes back to the control the
// player had: a menu bar entered by Alt or F10 keeps it otherwise once the
// box has gone, and swallows every digit and Enter that follow.
void TavolaForm::newGameAsked()
{
    const QPointer<TavolaForm> self(this);
    Q_EMIT newGameRequested();
    // On "Sì" this form has been unloaded and another one plays.
    if (!self || !isVisible())
        return;
    QWidget *back = m_gameFocus && m_gameFocus->isEnabled() ? m_gameFocus.data() : m_ui->txtAnswer;
    back->setFocus(Qt::OtherFocusReason);
}

void TavolaForm::setKeyPressHandler(AnswerKeys::KeyPress handler)
{
    m_keyPress = std::move(handler);
    if (m_answerKeys)
        m_answerKeys->setHandler(m_keyPress);
}

void TavolaForm::showPlayer(const QString &name)
{
    m_ui->lblnome1->setText(name);
}

void TavolaForm::showRecord(const QString &record, const QString &holder)
{
    // Anyone who may write the folder may have written these.
    m_ui->lblpunti->setText(textnumber::neutralised(record));
    m_ui->lblnome->setText(textnumber::neutralised(holder));
    m_spoken.record = m_ui->lblpunti->text();
    m_spoken.holder = m_ui->lblnome->text();
    if (m_statusLine)
        m_statusLine->setRecord(m_spoken.recordHolder());
}

void TavolaForm::showQuestion(const QString &first, const QString &second)
{
    clearAnswer();
    m_ui->lblNum1->setText(first);
    m_ui->lblNum2->setText(second);
    m_spoken.first = first;
    m_spoken.second = second;
    m_ui->cmdNext->setEnabled(false);
    m_ui->txtAnswer->setFocus();
}

void TavolaForm::showVerdict(const QString &verdict)
{
    setVerdict(verdict);
}

void TavolaForm::offerNext()
{
    m_ui->cmdNext->setEnabled(true);
    m_ui->cmdNext->setFocus();
}

void TavolaForm::setVerdict(const QString &verdict)
{
    m_ui->lblMessage->setText(verdict);
    m_spoken.verdict = verdict;
}

void TavolaForm::showCounts(const QString &right, const QString &wrong, const QString &total)
{
    m_ui->lblScore->setText(right);
    m_ui->lblScore1->setText(wrong);
    m_ui->lblScore2->setText(total);
    m_spoken.right = right;
    m_spoken.wrong = wrong;
    m_spoken.total = total;
}

void TavolaForm::showClock(const QString &text, int secondsLeft)
{
    m_ui->lblconto->setText(text);
    m_spoken.secondsLeft = secondsLeft;
    if (m_statusLine)
        m_statusLine->setTimeLeft(m_spoken.timeLeft());
}

void TavolaForm::clearAnswer()
{
    m_ui->txtAnswer->setText(QString());
    setVerdict(QString());
}

void TavolaForm::showCaption(const QString &caption)
{
    setWindowTitle(caption);
}

void TavolaForm::showWaitingNote(const QString &note)
{
    setWindowTitle(note);
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// On a screen a little smaller than the design (down to two thirds of it)
// the client area is scaled down as one, to fit the window: the digits stay
// far larger than any text of the desktop. On a smaller screen still it
// keeps the design's size and scrolls: Page Up and Page Down scroll it, and
// the focused control is brought into view. On a large enough screen the
// client area fills the window as it always did.
constexpr qreal smallestScale = 2.0 / 3.0;

void TavolaForm::scrollWhenSmall()
{
    auto *scroller = new QScrollArea;
    m_scroller = scroller;
    scroller->setObjectName(QStringLiteral("clientScroller"));
    scroller->setFrameShape(QFrame::NoFrame);
    scroller->setFocusPolicy(Qt::NoFocus);
    scroller->setWidgetResizable(true);
    takeCentralWidget();
    // Every control at its design place, with the design's margin round them.
    QWidget *client = m_ui->centralwidget;
    client->setMinimumSize(client->childrenRect().bottomRight().x() + 8 + 1,
                           client->childrenRect().bottomRight().y() + 8 + 1);
    m_designClientSize = client->minimumSize();
    for (QWidget *w : client->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
        m_designGeometries.append({w, w->geometry()});
        if (!w->styleSheet().isEmpty())
            m_designSheets.append({w, w->styleSheet()});
    }
    scroller->setWidget(client);
    setCentralWidget(scroller);
    scroller->installEventFilter(this);
}

// The whole control, not only a box's caret. The answer box comes with its
// question: where the view is too narrow for both, the factors, then as
// much of the box as there is room for (a product has two digits at most).
void TavolaForm::bringIntoView(QWidget *control)
{
    QWidget *client = m_scroller ? m_scroller->widget() : nullptr;
    if (!control || !client || !client->isAncestorOf(control))
        return;
    const auto placeOf = [client](const QWidget *w) {
        return QRect(w->mapTo(client, QPoint(0, 0)), w->size()).adjusted(-8, -8, 8, 8);
    };
    QRect wanted = placeOf(control);
    if (control == m_ui->txtAnswer) {
        wanted |= placeOf(m_ui->lblNum1);
        wanted.setSize(wanted.size().boundedTo(m_scroller->viewport()->size()));
    }
    m_scroller->ensureVisible(wanted.center().x(), wanted.center().y(), wanted.width() / 2,
                              wanted.height() / 2);
}

void TavolaForm::fitClientToWindow()
{
    if (!m_scroller || m_designClientSize.isEmpty())
        return;
    const QSize room = m_scroller->size();
    qreal scale = std::min({1.0, qreal(room.width()) / m_designClientSize.width(),
                            qreal(room.height()) / m_designClientSize.height()});
    if (scale < smallestScale)
        scale = 1.0;
    if (qFuzzyCompare(scale, m_scale))
        return;
    m_scale = scale;
    const auto scaled = [scale](int length) { return int(std::floor(length * scale)); };
    ClientArea *client = m_ui->centralwidget;
    client->setMinimumSize(scaled(m_designClientSize.width()), scaled(m_designClientSize.height()));
    for (const auto &[w, at] : std::as_const(m_designGeometries))
        w->setGeometry(scaled(at.x()), scaled(at.y()), scaled(at.width()), scaled(at.height()));
    static const QRegularExpression points(QStringLiteral("(\\d+(?:\\.\\d+)?)pt"));
    for (const auto &[w, sheet] : std::as_const(m_designSheets)) {
        QString sized;
        qsizetype from = 0;
        for (auto it = points.globalMatch(sheet); it.hasNext();) {
            const QRegularExpressionMatch match = it.next();
            sized += sheet.mid(from, match.capturedStart() - from)
                    + QString::number(match.captured(1).toDouble() * scale, 'f', 2)
                    + QStringLiteral("pt");
            from = match.capturedEnd();
        }
        w->setStyleSheet(sized + sheet.mid(from));
    }
    client->setPictureScale(scale);
    fitAutoSizeLabels();
}

void TavolaForm::applyDesignExtras()
{
    setWindowIcon(QIcon(QStringLiteral(":/assets/window.ico")));
    const QCursor icon = iconPointer();
    for (QWidget *w : {static_cast<QWidget *>(m_ui->cmdNext), static_cast<QWidget *>(m_ui->Label5),
                       static_cast<QWidget *>(m_ui->lblMessage)})
        w->setCursor(icon);
    // The pencil is the window surface's own; a control with no pointer of
    // its own keeps the system's for its kind (the box sets its I-beam).
    ClientArea *client = m_ui->centralwidget;
    client->setCursor(QCursor(picture(QStringLiteral(":/assets/pointer.ico")), 0, 0));
    for (QWidget *w : client->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
        if (!w->testAttribute(Qt::WA_SetCursor))
            w->setCursor(Qt::ArrowCursor);

    client->setPicture(picture(QStringLiteral(":/assets/background.gif")));

    m_ui->cmdNext->setPictures(picture(QStringLiteral(":/assets/next-normal.ico")),
                               picture(QStringLiteral(":/assets/next-disabled.ico")),
                               picture(QStringLiteral(":/assets/next-down.ico")));
    m_ui->cmdExit->setPictures(picture(QStringLiteral(":/assets/exit.ico")));
    m_ui->Image1->setPixmap(picture(QStringLiteral(":/assets/clock.ico")));
    // Drawn at the client area's scale, as the background is.
    m_ui->Image1->setScaledContents(true);
}

void TavolaForm::setBackColor(const QColor &colour)
{
    m_ui->centralwidget->setBackColor(colour);
}

QColor TavolaForm::backColor() const
{
    return m_ui->centralwidget->backColor();
}

static bool isEnter(const QKeyEvent *event)
{
    return event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
}

// The Enter rule, the answer box's typing, and the moments the spoken texts
// are brought up to date; the auto-size labels are fitted on a layout pass.
bool TavolaForm::eventFilter(QObject *watched, QEvent *event)
{
    const bool inBox = watched == m_ui->txtAnswer;
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        // Qt also moves the focus "by Tab" away from a button it disables.
        m_playerMovesFocus = key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab;
        // Where the client area scrolls, the keyboard scrolls it, whichever
        // control has the focus: Page Down towards the record line, which
        // starts at the left edge; Page Up back to the focused control.
        if ((key->key() == Qt::Key_PageDown || key->key() == Qt::Key_PageUp) && m_scroller
            && m_scroller->verticalScrollBar()->isVisible()) {
            QScrollBar *down = m_scroller->verticalScrollBar();
            if (key->key() == Qt::Key_PageDown) {
                down->triggerAction(QAbstractSlider::SliderPageStepAdd);
                m_scroller->horizontalScrollBar()->setValue(0);
            } else {
                down->triggerAction(QAbstractSlider::SliderPageStepSub);
                bringIntoView(qobject_cast<QWidget *>(watched));
            }
            return true;
        }
        if (isEnter(key)) {
            // Enter presses a focused command button; elsewhere it presses the
            // default button while that is enabled.
            if (auto *button = qobject_cast<QPushButton *>(watched)) {
                if (button->isEnabled())
                    button->click();
                return true;
            }
            if (m_ui->cmdNext->isEnabled()) {
                m_ui->cmdNext->click();
                return true;
            }
        }
        if (inBox)
            return m_answerKeys->keyPress(key);
    } else if (event->type() == QEvent::FocusIn) {
        // Before Qt tells the screen reader of the focus, which then reads
        // the control's name and description.
        const bool byPlayer = std::exchange(m_playerMovesFocus, false);
        if (inBox || watched == m_ui->cmdNext)
            queueSpokenTexts(byPlayer);
    } else if (event->type() == QEvent::MouseButtonPress && inBox) {
        m_playerMovesFocus = true;
    } else if (inBox && event->type() == QEvent::InputMethod) {
        return m_answerKeys->inputMethod(static_cast<QInputMethodEvent *>(event));
    } else if (watched == m_ui->centralwidget && event->type() == QEvent::LayoutRequest) {
        fitAutoSizeLabels();
    } else if (watched == m_scroller && event->type() == QEvent::Resize) {
        fitClientToWindow();
    }
    return QMainWindow::eventFilter(watched, event);
}

// After the handler that moved the focus or posed the question has run to
// its end, and before the screen reader's questions about the focus are
// answered (they arrive as later events).
void TavolaForm::queueSpokenTexts(bool withTimeLeft)
{
    QMetaObject::invokeMethod(
            this, [this, withTimeLeft] { updateSpokenTexts(withTimeLeft); }, Qt::QueuedConnection);
}

// What a screen reader says as the focus moves. The time left only when the
// player brings the focus back to the box, so that nothing chatters.
void TavolaForm::updateSpokenTexts(bool withTimeLeft)
{
    const QString question = m_spoken.question();
    if (!question.isEmpty() && m_ui->txtAnswer->accessibleName() != question)
        m_ui->txtAnswer->setAccessibleName(question);
    const QString purpose = m_spoken.answerPurpose(withTimeLeft);
    if (m_ui->txtAnswer->accessibleDescription() != purpose)
        m_ui->txtAnswer->setAccessibleDescription(purpose);
    // The verdict first: a reader says a button's name before its role and
    // description, and the player waits for the verdict, not the caption.
    const QString verdict = m_spoken.verdictAndCounts();
    QString caption = m_ui->cmdNext->text(); // its mnemonic's & is not spoken
    caption.replace(QStringLiteral("&&"), QStringLiteral("\x01"))
            .remove(u'&')
            .replace(u'\x01', u'&');
    const QString next = verdict.isEmpty() ? QString() : verdict + u' ' + caption;
    if (m_ui->cmdNext->accessibleName() != next)
        m_ui->cmdNext->setAccessibleName(next);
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
    speakAgain(this);
    QMainWindow::showEvent(event);
    keepInPlace();
}

void TavolaForm::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    tellMinimised();
}

void TavolaForm::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange)
        tellMinimised();
}

void TavolaForm::tellMinimised()
{
    const bool now = isMinimized();
    if (m_minimised == now)
        return;
    m_minimised = now;
    Q_EMIT minimisedChanged(now);
}

// The window's own geometry (menu bar included, frame excluded) that puts
// the client area where the design has it on its screen, kept, frame and
// all, within the screen's available area.
QRect TavolaForm::restoredGeometry() const
{
    const int menuHeight = m_built ? m_ui->menubar->sizeHint().height() : 0;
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
