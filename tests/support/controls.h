// SPDX-FileCopyrightText: 2026 The Quizzolo authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "ui/clientarea.h"
#include "ui/graphicbutton.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QtGlobal>

// The window's controls, found by object name as a screen reader finds
// them. A control that is not there ends the test program at once, naming it.
template<typename T>
T *control(const QObject *form, const char *name)
{
    // A null form counts as a missing control. The search goes down through all descendants and
    // needs both the object name and a type that casts to T, so a QLabel named cmdNext would not
    // be found as a GraphicButton.
    T *found = form ? form->findChild<T *>(QString::fromLatin1(name)) : nullptr;
    if (!found)
        qFatal("the window has no %s named %s", T::staticMetaObject.className(), name);
    return found;
}

// One argument serves as both function name and object name: (QLineEdit, txtAnswer) yields
// txtAnswer(form), which returns control<QLineEdit>(form, "txtAnswer"). Being inline, the
// functions can be included from several sources.
#define QUIZZOLO_CONTROL(Type, name)                                                               \
    inline Type *name(const QObject *form)                                                         \
    {                                                                                              \
        return control<Type>(form, #name);                                                         \
    }

// Spelling and case must match the object names exactly; a mismatch compiles and shows only when
// the function is called. Each call searches afresh, so nothing is kept from one form to the next.
QUIZZOLO_CONTROL(QLineEdit, txtAnswer)
QUIZZOLO_CONTROL(GraphicButton, cmdNext)
QUIZZOLO_CONTROL(GraphicButton, cmdExit)
QUIZZOLO_CONTROL(QPushButton, Command1)
QUIZZOLO_CONTROL(ClientArea, centralwidget)
QUIZZOLO_CONTROL(QLabel, lblpunti)
QUIZZOLO_CONTROL(QLabel, lblnome)
QUIZZOLO_CONTROL(QLabel, lblnome1)
QUIZZOLO_CONTROL(QLabel, lblconto)
QUIZZOLO_CONTROL(QLabel, lblScore)
QUIZZOLO_CONTROL(QLabel, lblScore1)
QUIZZOLO_CONTROL(QLabel, lblScore2)
QUIZZOLO_CONTROL(QLabel, lblNum1)
QUIZZOLO_CONTROL(QLabel, lblNum2)
QUIZZOLO_CONTROL(QLabel, lblMessage)
QUIZZOLO_CONTROL(QLabel, Image1)
QUIZZOLO_CONTROL(QLabel, Label4)
QUIZZOLO_CONTROL(QLabel, Label5)
QUIZZOLO_CONTROL(QMenuBar, menubar)
QUIZZOLO_CONTROL(QAction, Next)
QUIZZOLO_CONTROL(QAction, Ciao)

#undef QUIZZOLO_CONTROL
