// SPDX-FileCopyrightText: 2026 The Quizzolo authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/qttoolkit.h"

#include <QApplication>
#include <QInputDialog>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QTime>
#include <QTranslator>
#include <cstdio>
#include <cstdlib>

using namespace msgbox;

QString QtToolkit::applicationTitle()
{
    return QStringLiteral("Quizzolo");
}

bool QtToolkit::installItalianTranslations()
{
    auto *translator = new QTranslator(QCoreApplication::instance());
    if (!translator->load(QLocale(QLocale::Italian, QLocale::Italy), QStringLiteral("qtbase"),
                          QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}

int QtToolkit::msgBox(const QString &prompt, int buttons, const QString &title)
{
    QMessageBox box(QApplication::activeWindow());
    box.setWindowTitle(title.isEmpty() ? applicationTitle() : title);
    box.setText(prompt);
    box.setTextFormat(Qt::PlainText);
    if (buttons & MB_ICONQUESTION)
        box.setIcon(QMessageBox::Question);

    QPushButton *first = nullptr;
    QPushButton *second = nullptr;
    if ((buttons & 0xF) == MB_YESNO) {
        first = box.addButton(QMessageBox::Yes);
        second = box.addButton(QMessageBox::No);
        box.setEscapeButton(second);
    } else {
        first = box.addButton(QMessageBox::Ok);
        box.setEscapeButton(first);
    }
    box.setDefaultButton(second && (buttons & MB_DEFBUTTON2) ? second : first);
    box.exec();

    if (second)
        return box.clickedButton() == first ? IDYES : IDNO;
    return IDOK;
}

QString QtToolkit::inputBox(const QString &prompt)
{
    bool ok = false;
    const QString text = QInputDialog::getText(QApplication::activeWindow(), applicationTitle(),
                                               prompt, QLineEdit::Normal, QString(), &ok);
    return ok ? text : QString();
}

void QtToolkit::errorReport(const QString &message)
{
    std::fprintf(stderr, "Quizzolo: %s\n", qPrintable(message));
    QMessageBox::critical(QApplication::activeWindow(), applicationTitle(),
                          QStringLiteral("Si è verificato un errore e il programma termina.\n\n")
                                  + message);
}

void QtToolkit::endProgram(int status)
{
    // Like the classic End: no further event, no unload handler, no cleanup
    // that could run game code. Files are always closed between steps.
    std::fflush(nullptr);
    std::_Exit(status);
}

void QtToolkit::reseedRandom()
{
    m_random.reseed(QTime::currentTime().msecsSinceStartOfDay() / 1000.0);
}

float QtToolkit::randomFraction()
{
    return m_random.nextFraction();
}

QDate QtToolkit::today()
{
    return QDate::currentDate();
}
