// SPDX-FileCopyrightText: 2026 The Quizzolo authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/menukeys.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMenuBar>
#include <QProxyStyle>
#include <QShortcut>
#include <QStyleFactory>
#include <QStyleOptionMenuItem>

namespace {

// Alt alone takes the menu bar in the keyboard, and the item the keyboard
// is on is drawn as an open one is: Fusion highlights a menu bar item only
// while its menu is down, so after F10 or Alt nothing showed where the
// keyboard was.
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
    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget) const override
    {
        if (element == CE_MenuBarItem && (option->state & State_Selected)) {
            if (const auto *item = qstyleoption_cast<const QStyleOptionMenuItem *>(option)) {
                QStyleOptionMenuItem shown(*item);
                shown.state |= State_Sunken;
                QProxyStyle::drawControl(element, &shown, painter, widget);
                return;
            }
        }
        QProxyStyle::drawControl(element, option, painter, widget);
    }
};

} // namespace

void installMenuKeys(QMainWindow *window, QMenuBar *bar, QAction *action)
{
    action->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    bar->setStyle(new MenuKeysStyle(bar->style()->name()));
    // setStyle() leaves ownership with the caller; as the bar's child the style is deleted with
    // it.
    bar->style()->setParent(bar);
    auto *toMenu = new QShortcut(QKeySequence(Qt::Key_F10), window);
    QObject::connect(toMenu, &QShortcut::activated, window, [] {
        // What Alt alone does: the menu bar takes the keyboard.
        QWidget *focused = QApplication::focusWidget();
        if (!focused)
            return;
        // Qt offers a real key as ShortcutOverride before the KeyPress, so both go out in that
        // order.
        for (const QEvent::Type type : {QEvent::ShortcutOverride, QEvent::KeyPress}) {
            QKeyEvent press(type, Qt::Key_Alt, Qt::AltModifier);
            QCoreApplication::sendEvent(focused, &press);
        }
        // Modifiers are those left after the event: Alt is set on the press and gone on the
        // release.
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Alt, Qt::NoModifier);
        QCoreApplication::sendEvent(focused, &release);
    });
}
