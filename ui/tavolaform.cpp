// SPDX-FileCopyrightText: 2026 The Quizzolo authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/tavolaform.h"

#include "core/textnumber.h"
#include "ui/autosizelabels.h"
#include "ui/clientscaler.h"
#include "ui/focusframe.h"
#include "ui/graphicbutton.h"
#include "ui/menukeys.h"
#include "ui/pictures.h"
#include "ui/quietuntilshown.h"
#include "ui/statusline.h"
#include "ui/windowplacement.h"
#include "ui_tavolaform.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>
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

TavolaForm::TavolaForm(QWidget *parent)
    : QMainWindow(parent), m_ui(new Ui::TavolaForm),
      m_placement(new WindowPlacement(this, designClientArea,
                                      [this] { return m_ui->menubar->sizeHint().height(); }))
{
    setAttribute(Qt::WA_DeleteOnClose, false);
}

TavolaForm::~TavolaForm()
{
    // The focus leaves each control as it is deleted, after this form's own
    // members are gone: nothing of this form may hear of it.
    disconnect(qApp, nullptr, this, nullptr);
    m_quiet.reset();
}

void TavolaForm::buildControls()
{
    if (m_built)
        return;
    m_built = true;
    m_quiet = std::make_unique<QuietUntilShown>(this);
    substituteOldFonts();
    m_ui->setupUi(this);
    // Under cmdNext, with the hidden focus stop, scaled with the controls.
    m_statusLine = new StatusLine(m_ui->centralwidget);
    m_statusLine->setObjectName(QStringLiteral("statusLine"));
    m_statusLine->setGeometry(m_ui->Command1->geometry());
    m_statusLine->setRecord(m_spoken.recordHolder());
    m_scaler = new ClientScaler(this, m_ui->centralwidget, [this] {
        if (m_autoSize)
            m_autoSize->fit();
    });
    m_scaler->keepTogether(m_ui->txtAnswer, m_ui->lblNum1);

    // The window opens where the boxes before it were: Qt puts a box with no
    // parent on the screen under the pointer.
    if (QScreen *here = QGuiApplication::screenAt(QCursor::pos()))
        setScreen(here);
    m_placement->keep();
    setGeometry(m_placement->restoredGeometry());
    applyDesignExtras();

    // Earlier controls in form order lie above later ones.
    const QList<QWidget *> inFormOrder
            = m_ui->centralwidget->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
    for (auto it = inFormOrder.crbegin(); it != inFormOrder.crend(); ++it)
        (*it)->raise();

    m_autoSize = new AutoSizeLabels(m_ui->centralwidget);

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
        m_scaler->bringIntoView(now);
        const bool ours = now && m_ui->centralwidget->isAncestorOf(now);
        if (ours)
            m_gameFocus = now;
        focusFrame->follow(ours ? now : nullptr);
    });
    // "nuovo" without a pointer. The answer box tells the keys when the
    // player comes back to it.
    installMenuKeys(this, m_ui->menubar, m_ui->Next);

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
    m_ui->lblpunti->setText(textnumber::shownSafely(record, textnumber::ShownIn::Caption));
    m_ui->lblnome->setText(textnumber::shownSafely(holder, textnumber::ShownIn::Caption));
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
        // control has the focus.
        if (m_scaler->pageKey(key, qobject_cast<QWidget *>(watched)))
            return true;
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

// Captions set while the window was hidden are fitted when it shows.
void TavolaForm::showEvent(QShowEvent *event)
{
    if (m_autoSize)
        m_autoSize->fit();
    QMainWindow::showEvent(event);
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

QRect TavolaForm::restoredGeometry() const
{
    return m_placement->restoredGeometry();
}

void TavolaForm::closeEvent(QCloseEvent *event)
{
    event->accept();
    Q_EMIT closeRequested();
}
