// SPDX-FileCopyrightText: 2026 The Quizzolo authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/statusline.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QLabel>

namespace {

// A screen reader finds a status bar by its role.
QAccessibleInterface *statusBarRole(const QString &className, QObject *object)
{
    // Qt passes class names from the object's meta-object, so this matches because StatusLine has
    // Q_OBJECT; the widget check makes the cast valid.
    if (className == QLatin1String("StatusLine") && object && object->isWidgetType())
        return new QAccessibleWidget(static_cast<QWidget *>(object), QAccessible::StatusBar);
    // Null leaves the object to the other factories.
    return nullptr;
}

QLabel *clearLabel(QWidget *parent)
{
    auto *label = new QLabel(parent);
    QPalette clear = label->palette();
    // Only the colour hides the words: the text stays in the label, where accessibility reads it.
    clear.setColor(QPalette::WindowText, Qt::transparent);
    label->setPalette(clear);
    // Markup in the words stays literal.
    label->setTextFormat(Qt::PlainText);
    return label;
}

} // namespace

StatusLine::StatusLine(QWidget *parent)
    : QWidget(parent), m_timeLeft(clearLabel(this)), m_record(clearLabel(this))
{
    // A static initialiser runs once, so several lines share one installed factory.
    static const bool known = [] {
        QAccessible::installFactory(statusBarRole);
        return true;
    }();
    Q_UNUSED(known);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // Nothing to paint: the clock's tick repaints the clock alone.
    setUpdatesEnabled(false);
    setFocusPolicy(Qt::NoFocus);
    m_timeLeft->setObjectName(QStringLiteral("statusTimeLeft"));
    m_record->setObjectName(QStringLiteral("statusRecord"));
}

void StatusLine::setTimeLeft(const QString &words)
{
    m_timeLeft->setText(words);
}

void StatusLine::setRecord(const QString &words)
{
    m_record->setText(words);
}

void StatusLine::resizeEvent(QResizeEvent *)
{
    // The second label takes the odd pixel: a height of 25 gives 12 and 13, with no gap.
    const int half = height() / 2;
    m_timeLeft->setGeometry(0, 0, width(), half);
    m_record->setGeometry(0, half, width(), height() - half);
}
