#include "ui/tavolaform.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QTimer>

TavolaForm::TavolaForm(QWidget *parent) : QMainWindow(parent)
{
    setupUi(this);
    setAttribute(Qt::WA_DeleteOnClose, false);

    // The design size is that of the client area, below the menu bar.
    move(136, 88);
    resize(792, 554 + menubar->sizeHint().height());

    centralwidget->setAutoFillBackground(true);

    // Earlier controls in form order lie above later ones.
    const QList<QWidget *> inFormOrder = centralwidget->findChildren<QWidget *>(
        QString(), Qt::FindDirectChildrenOnly);
    for (auto it = inFormOrder.crbegin(); it != inFormOrder.crend(); ++it)
        (*it)->raise();

    for (QLabel *label : centralwidget->findChildren<QLabel *>()) {
        if (label->property("autoSize").toBool())
            m_autoSizeLabels.append(label);
    }
    fitAutoSizeLabels();
    centralwidget->installEventFilter(this);

    for (QWidget *w : {static_cast<QWidget *>(txtAnswer), static_cast<QWidget *>(cmdNext),
                       static_cast<QWidget *>(cmdExit), static_cast<QWidget *>(Command1)})
        w->installEventFilter(this);

    Timer1 = new QTimer(this);
    Timer1->setInterval(1000);
    Timer1->start();
}

void TavolaForm::setBackColor(quint32 rgb)
{
    QPalette pal = centralwidget->palette();
    pal.setColor(QPalette::Window, QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF));
    centralwidget->setPalette(pal);
}

quint32 TavolaForm::backColor() const
{
    const QColor c = centralwidget->palette().color(QPalette::Window);
    return quint32(c.red()) | quint32(c.green()) << 8 | quint32(c.blue()) << 16;
}

int TavolaForm::windowStateCode() const
{
    if (isMinimized())
        return 1;
    return isMaximized() ? 2 : 0;
}

bool producesCharacter(const QKeyEvent *event)
{
    if (event->text().isEmpty())
        return false;
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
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
                return true;
            }
        }
        if (watched == txtAnswer)
            return filterAnswerKey(key);
    } else if (watched == centralwidget && event->type() == QEvent::LayoutRequest) {
        fitAutoSizeLabels();
    }
    return QMainWindow::eventFilter(watched, event);
}

bool TavolaForm::filterAnswerKey(QKeyEvent *event)
{
    if (!producesCharacter(event))
        return false;
    const qint16 typed = keyAsciiOf(event->text());
    qint16 KeyAscii = typed;
    emit txtAnswerKeyPress(KeyAscii);
    if (KeyAscii == 0 || KeyAscii == 13)
        return true; // dropped; or Enter, which the box has no use for
    if (KeyAscii != typed) {
        if (KeyAscii == 8)
            txtAnswer->backspace();
        else
            txtAnswer->insert(QString(QChar(char16_t(quint8(KeyAscii)))));
        return true;
    }
    return false;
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

void TavolaForm::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    emit resized();
}

void TavolaForm::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange)
        emit resized();
}

void TavolaForm::closeEvent(QCloseEvent *event)
{
    event->accept();
    emit closeRequested();
}
