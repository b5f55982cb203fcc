// SPDX-FileCopyrightText: 2026 The Quizzolo authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/qttoolkit.h"

#include "core/ticker.h"
#include "ui/quietuntilshown.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDebug>
#include <QFontDatabase>
#include <QGridLayout>
#include <QInputDialog>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTime>
#include <QTranslator>
#include <cstdio>
#include <cstdlib>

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

namespace {

// A path read out sign by sign keeps a screen reader busy for half a
// minute, and so does a long report: what the box says is what comes before
// a blank line, paths named by their last part; the details hold the whole
// text, paths included. Empty details: nothing held back.
std::pair<QString, QString> sentenceAndDetails(const QString &text)
{
    static const QRegularExpression quotedPath(QStringLiteral("«([^»]*/[^»]*)»"));
    const qsizetype blank = text.indexOf(QStringLiteral("\n\n"));
    const QString said = blank < 0 ? text : text.left(blank);
    QString sentence;
    qsizetype from = 0;
    for (auto it = quotedPath.globalMatch(said); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        QString path = match.captured(1);
        while (path.size() > 1 && path.endsWith(u'/'))
            path.chop(1);
        sentence += said.mid(from, match.capturedStart() - from) + u'«'
                + path.mid(path.lastIndexOf(u'/') + 1) + u'»';
        from = match.capturedEnd();
    }
    if (from == 0 && blank < 0)
        return {text, QString()};
    return {sentence + said.mid(from), text};
}

} // namespace

int QtToolkit::widthForTitle(const QString &title)
{
    // The window manager's title font is its own: the desktop's title font,
    // bold, stands in, with room for the icon and three buttons beside it.
    QFont font = QFontDatabase::systemFont(QFontDatabase::TitleFont);
    font.setBold(true);
    const QFontMetrics metrics(font);
    const QString longest = title.size() >= 15 ? title : title.leftJustified(15, u'0');
    return metrics.horizontalAdvance(longest) + 4 * (metrics.height() + 12) + 24;
}

QMessageBox::StandardButton QtToolkit::msgBox(const QString &prompt,
                                              QMessageBox::StandardButtons buttons,
                                              QMessageBox::Icon icon,
                                              QMessageBox::StandardButton defaultButton,
                                              const QString &title, const QString &spokenTitle)
{
    QMessageBox box(QApplication::activeWindow());
    const QuietUntilShown quiet(&box);
    box.setWindowTitle(title.isEmpty() ? applicationTitle() : title);
    box.setAccessibleName(spokenTitle);
    const auto [sentence, details] = sentenceAndDetails(prompt);
    box.setText(sentence);
    box.setTextFormat(Qt::PlainText);
    box.setDetailedText(details);
    box.setIcon(icon);
    box.setStandardButtons(buttons);
    // Escape and closing answer No where there is one, else Ok.
    QAbstractButton *escape = box.button(QMessageBox::No) ? box.button(QMessageBox::No)
                                                          : box.button(QMessageBox::Ok);
    box.setEscapeButton(escape);
    if (defaultButton != QMessageBox::NoButton)
        box.setDefaultButton(defaultButton);
    // A box with a title of its own (the farewell's date) is wide enough for
    // the window manager to show it whole; the others keep their look.
    if (!title.isEmpty())
        if (auto *grid = qobject_cast<QGridLayout *>(box.layout()))
            grid->addItem(new QSpacerItem(widthForTitle(title), 0, QSizePolicy::Minimum,
                                          QSizePolicy::Fixed),
                          grid->rowCount(), 0, 1, grid->columnCount());
    box.exec();
    QAbstractButton *pressed = box.clickedButton() ? box.clickedButton() : escape;
    return pressed ? box.standardButton(pressed) : QMessageBox::NoButton;
}

QString QtToolkit::inputBox(const QString &prompt)
{
    QInputDialog box(QApplication::activeWindow());
    const QuietUntilShown quiet(&box);
    box.setWindowTitle(applicationTitle());
    box.setLabelText(prompt);
    box.setTextValue(QString());
    return box.exec() == QDialog::Accepted ? box.textValue() : QString();
}

void QtToolkit::errorReport(const QString &message)
{
    qCritical().noquote() << "Quizzolo:" << message;
    // What went wrong, paths and all, is for the teacher: in the details.
    QMessageBox box(QApplication::activeWindow());
    const QuietUntilShown quiet(&box);
    box.setIcon(QMessageBox::Critical);
    box.setWindowTitle(applicationTitle());
    box.setText(QCoreApplication::translate(
            "QtToolkit",
            "Si è verificato un errore e il programma termina. Premi OK per chiudere il gioco."));
    box.setStandardButtons(QMessageBox::Ok);
    box.setTextFormat(Qt::PlainText);
    box.setDetailedText(
            QCoreApplication::translate("QtToolkit",
                                        "%1\n\nSe succede ancora, chiedi aiuto all'insegnante.")
                    .arg(message));
    box.exec();
}

void QtToolkit::endProgram(int status)
{
    // Ends at once: no further event, no unload handler, no cleanup
    // that could run game code. Files are always closed between steps.
    std::fflush(nullptr);
    std::_Exit(status);
}

QtToolkit::~QtToolkit()
{
    {
        const std::lock_guard<std::mutex> guard(m_asideMutex);
        m_stopping = true;
    }
    m_asideChanged.notify_all();
    if (m_worker.joinable())
        m_worker.join();
}

void QtToolkit::runAside(std::function<void()> job, std::function<void()> done)
{
    QPointer<QCoreApplication> app = QCoreApplication::instance();
    {
        const std::lock_guard<std::mutex> guard(m_asideMutex);
        m_aside.push_back([job = std::move(job), done = std::move(done), app] {
            job();
            if (app)
                QMetaObject::invokeMethod(app, done, Qt::QueuedConnection);
        });
        if (!m_worker.joinable())
            m_worker = std::thread([this] { work(); });
    }
    m_asideChanged.notify_all();
}

void QtToolkit::work()
{
    std::unique_lock<std::mutex> guard(m_asideMutex);
    for (;;) {
        m_asideChanged.wait(guard, [this] { return m_stopping || !m_aside.empty(); });
        if (m_aside.empty())
            return;
        const std::function<void()> job = std::move(m_aside.front());
        m_aside.pop_front();
        m_working = true;
        guard.unlock();
        job();
        guard.lock();
        m_working = false;
        m_asideChanged.notify_all();
    }
}

void QtToolkit::awaitAside()
{
    std::unique_lock<std::mutex> guard(m_asideMutex);
    m_asideChanged.wait(guard, [this] { return m_aside.empty() && !m_working; });
}

void QtToolkit::reseedRandom()
{
    m_random.reseed(QTime::currentTime().msecsSinceStartOfDay() / 1000.0);
}

float QtToolkit::randomFraction()
{
    return m_random.nextFraction();
}

std::unique_ptr<Ticker> QtToolkit::makeTicker()
{
    return std::make_unique<TimerTicker>();
}

QDate QtToolkit::today()
{
    return QDate::currentDate();
}
