// SPDX-FileCopyrightText: 2026 The Quizzolo authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/qttoolkit.h"

#include "boxcloser.h"

#include <QAccessible>
#include <QApplication>
#include <QFontDatabase>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <functional>
#include <mutex>

using namespace Qt::StringLiterals;

// Opens the toolkit's real boxes and answers them. msgBox() and inputBox() return only once their
// box is closed, so a BoxCloser is set up before each call; its callback receives the open box,
// reads what it shows, then closes it with a key or a button. What it read is kept in locals and
// compared after the call. The runAside() test opens no box.
class TestQtToolkit : public QObject
{
    Q_OBJECT

private slots:
    // Differs from the game's name, so a box titled "Quizzolo" can't have taken its title from the
    // application name.
    void initTestCase() { QApplication::setApplicationName(u"tst_qttoolkit"_s); }
    void asideWorkRunsInOrderOffTheWindowsThread();
    void messageBoxTitles_data();
    void messageBoxTitles();
    void yesNoDefaultsToSecondButton_data();
    void yesNoDefaultsToSecondButton();
    void inputBox_data();
    void inputBox();
    void buttonsReadInItalian();
    void titledBoxShowsItsTitleWhole_data();
    void titledBoxShowsItsTitleWhole();
    void sentenceSaidTheRestInTheDetails_data();
    void sentenceSaidTheRestInTheDetails();
    void titleSpokenInWords();
};

void TestQtToolkit::messageBoxTitles_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("shown");
    QTest::newRow("no title -> Quizzolo") << QString() << "Quizzolo";
    QTest::newRow("own title -> kept") << "Data 13/12/26"
                                       << "Data 13/12/26";
}

void TestQtToolkit::messageBoxTitles()
{
    QFETCH(QString, title);
    QFETCH(QString, shown);
    QtToolkit toolkit;
    QString text;
    BoxCloser closer([&](QWidget *box) {
        text = static_cast<QMessageBox *>(box)->text();
        QTest::keyClick(box, Qt::Key_Return);
    });
    // The spaces at both ends are part of the prompt and must reach the box untrimmed.
    QCOMPARE(toolkit.msgBox(u" Ugo vediamo se sei un vero campione  "_s, QMessageBox::Ok,
                            QMessageBox::NoIcon, QMessageBox::NoButton, title),
             QMessageBox::Ok);
    QCOMPARE(closer.title, shown);
    QCOMPARE(text, u" Ugo vediamo se sei un vero campione  ");
}

void TestQtToolkit::yesNoDefaultsToSecondButton_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("expected");
    QTest::newRow("Enter -> No (the default button)")
            << int(Qt::Key_Return) << int(QMessageBox::No);
    // Qt lets Escape press the only button with the No role when there is no Cancel button, so
    // closing the box this way never answers Yes.
    QTest::newRow("Escape -> No") << int(Qt::Key_Escape) << int(QMessageBox::No);
    QTest::newRow("Y -> Yes") << int(Qt::Key_Y) << int(QMessageBox::Yes);
}

void TestQtToolkit::yesNoDefaultsToSecondButton()
{
    QFETCH(int, key);
    QFETCH(int, expected);
    QtToolkit toolkit;
    BoxCloser closer([&](QWidget *box) {
        // Clicks the button itself instead of sending a key, so this row checks the returned value
        // and not a keyboard shortcut.
        if (key == Qt::Key_Y) {
            static_cast<QMessageBox *>(box)->button(QMessageBox::Yes)->click();
            return;
        }
        QTest::keyClick(box, Qt::Key(key));
    });
    QCOMPARE(int(toolkit.msgBox(u"INIZIAMO UNA NUOVA GARA  ?"_s, QMessageBox::Yes | QMessageBox::No,
                                QMessageBox::Question, QMessageBox::No, u"INIZIARE NUOVA GARA"_s)),
             expected);
    QCOMPARE(closer.title, u"INIZIARE NUOVA GARA");
}

void TestQtToolkit::inputBox_data()
{
    QTest::addColumn<bool>("cancel");
    QTest::addColumn<QString>("expected");
    // The name comes back exactly as typed, with two spaces before it and one after.
    QTest::newRow("typed, OK -> text as typed") << false << "  Mario ";
    // Cancel drops the typed text, so the result is empty although the field held "  Mario ".
    QTest::newRow("typed, Cancel -> empty") << true << "";
}

void TestQtToolkit::inputBox()
{
    QFETCH(bool, cancel);
    QFETCH(QString, expected);
    QtToolkit toolkit;
    BoxCloser closer([&](QWidget *box) {
        auto *edit = box->findChild<QLineEdit *>();
        QTest::keyClicks(edit, u"  Mario "_s);
        QTest::keyClick(edit, cancel ? Qt::Key_Escape : Qt::Key_Return);
    });
    QCOMPARE(toolkit.inputBox(u"Come ti chiami?"_s), expected);
    QCOMPARE(closer.title, u"Quizzolo");
}

void TestQtToolkit::buttonsReadInItalian()
{
    // An English default locale makes sure that Italian labels come from the installed
    // translations and not from the system's language. Neither setting is undone here, so the
    // tests that run later in this program inherit both.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    QVERIFY(QtToolkit::installItalianTranslations());
    QtToolkit toolkit;
    QStringList yesNo;
    BoxCloser askNew([&](QWidget *box) {
        // The '&' only marks the mnemonic letter and is removed, so that the bare words can be
        // compared.
        for (QAbstractButton *b : static_cast<QMessageBox *>(box)->buttons())
            yesNo.append(b->text().remove(u'&'));
        QTest::keyClick(box, Qt::Key_Escape);
    });
    toolkit.msgBox(u"INIZIAMO UNA NUOVA GARA  ?"_s, QMessageBox::Yes | QMessageBox::No,
                   QMessageBox::Question, QMessageBox::No, u"INIZIARE NUOVA GARA"_s);
    // The order of the buttons depends on the platform's style; sorting makes the comparison
    // independent of it.
    yesNo.sort();
    QCOMPARE(yesNo, QStringList({u"No"_s, u"Sì"_s}));

    QStringList okCancel;
    BoxCloser askName([&](QWidget *box) {
        // Collects every push button in the dialog, so an unexpected third one would fail the
        // comparison too.
        for (QPushButton *b : box->findChildren<QPushButton *>())
            okCancel.append(b->text().remove(u'&'));
        QTest::keyClick(box, Qt::Key_Escape);
    });
    toolkit.inputBox(u"Come ti chiami?"_s);
    okCancel.sort();
    QCOMPARE(okCancel, QStringList({u"Annulla"_s, u"OK"_s}));
}

void TestQtToolkit::titledBoxShowsItsTitleWhole_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("prompt");
    QTest::newRow("farewell, Data 13/12/26 -> its title whole")
            << u"Data 13/12/26"_s << u"Ciao a presto. Ore 0"_s;
    QTest::newRow("farewell, Data 13/12/2026 -> its title whole")
            << u"Data 13/12/2026"_s << u"Ciao a presto. Ore 0"_s;
    QTest::newRow("congratulation, no title -> its own look") << QString()
                                                              << u"Ok ho registrato il tuo record, "
                                                                 u"C A M P I O N E\""_s;
}

// The farewell's title is its date: the box is as wide as a window manager
// needs to show it whole, beside its buttons. A box without a title of its
// own is as wide as Qt makes it.
void TestQtToolkit::titledBoxShowsItsTitleWhole()
{
    QFETCH(QString, title);
    QFETCH(QString, prompt);
    QtToolkit toolkit;
    int width = 0;
    BoxCloser closer([&](QWidget *box) {
        // The width must be read while the box is still open, before the key closes it.
        width = box->width();
        QTest::keyClick(box, Qt::Key_Return);
    });
    toolkit.msgBox(prompt, QMessageBox::Ok, QMessageBox::NoIcon, QMessageBox::NoButton, title);
    if (title.isEmpty()) {
        // The yardstick is a plain QMessageBox with the same prompt and button and the title that
        // untitled boxes show. show() gives it its size without waiting for an answer, as exec()
        // would.
        QMessageBox plain(QMessageBox::NoIcon, u"Quizzolo"_s, prompt, QMessageBox::Ok);
        plain.setTextFormat(Qt::PlainText);
        plain.show();
        QCOMPARE(width, plain.width());
        return;
    }
    QVERIFY2(width >= QtToolkit::widthForTitle(title),
             qPrintable(u"%1 < %2"_s.arg(width).arg(QtToolkit::widthForTitle(title))));
    // The title in the desktop's title font fits with room to spare.
    QFont font = QFontDatabase::systemFont(QFontDatabase::TitleFont);
    font.setBold(true);
    // Measures the title without widthForTitle(), so a value too small there fails as well. The
    // 100 pixels leave room for what else stands in the title bar.
    QVERIFY(width >= QFontMetrics(font).horizontalAdvance(title) + 100);
}

void TestQtToolkit::sentenceSaidTheRestInTheDetails_data()
{
    QTest::addColumn<bool>("error"); // the error report, else a warning box
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("sentence"); // what the box says
    QTest::addColumn<QString>("details");
    // Expected only after errorReport() messages: their details hold the message followed by this
    // advice, while msgBox() adds no words of its own.
    const QString teacher = u"\n\nSe succede ancora, chiedi aiuto all'insegnante."_s;
    const QString ended = u"Si è verificato un errore e il programma termina. Premi OK per "
                          u"chiudere il gioco."_s;
    QTest::newRow("warning naming a file -> its name, the path in the details")
            << false << u"Il file «/srv/quizzolo/classe/a.txt» è una FIFO"_s
            << u"Il file «a.txt» è una FIFO"_s
            << u"Il file «/srv/quizzolo/classe/a.txt» è una FIFO"_s;
    // A slash at the end doesn't count: «/a/b/» is shortened to «b», not to an empty name. Each
    // quoted path is shortened by itself, and the details keep both whole.
    QTest::newRow("warning naming two folders -> both names")
            << false << u"Da «/a/b/» a «/c/d»."_s << u"Da «b» a «d»."_s
            << u"Da «/a/b/» a «/c/d»."_s;
    // Nothing was shortened or left out, so the details stay empty instead of repeating the
    // sentence.
    QTest::newRow("no path, one paragraph -> no details")
            << false << u"Ciao a presto. Ore 0"_s << u"Ciao a presto. Ore 0"_s << QString();
    // The cut is at the blank line; the path after it needs no shortening in the sentence, as it
    // appears only in the details.
    QTest::newRow("a blank line -> what comes before it said, the whole in the details")
            << false << u"Attenzione: x. Premi OK.\n\nIl file «/a/b.txt» è rotto.\nAltro."_s
            << u"Attenzione: x. Premi OK."_s
            << u"Attenzione: x. Premi OK.\n\nIl file «/a/b.txt» è rotto.\nAltro."_s;
    QTest::newRow("error naming a folder -> what happened and what to press, the rest in details")
            << true << u"Impossibile creare la cartella «/home/ugo/.local/share/Quizzolo»: x"_s
            << ended
            << u"Impossibile creare la cartella «/home/ugo/.local/share/Quizzolo»: x"_s + teacher;
    // The spoken sentence doesn't depend on the message: both error rows expect the same text, and
    // only their details differ.
    QTest::newRow("error without a path -> the same short sentence")
            << true << u"Numero troppo grande"_s << ended << u"Numero troppo grande"_s + teacher;
}

// A screen reader reads a box's text whole before its button: a path is
// spelled out sign by sign, and a report takes half a minute. The box says
// a short sentence; the rest, paths whole, waits in the details.
void TestQtToolkit::sentenceSaidTheRestInTheDetails()
{
    QFETCH(bool, error);
    QFETCH(QString, message);
    QFETCH(QString, sentence);
    QFETCH(QString, details);
    QtToolkit toolkit;
    QString text, shownDetails;
    BoxCloser closer([&](QWidget *box) {
        text = static_cast<QMessageBox *>(box)->text();
        shownDetails = static_cast<QMessageBox *>(box)->detailedText();
        // Qt adds a button of its own when a box has detailed text, so OK is picked by its
        // standard role.
        static_cast<QMessageBox *>(box)->button(QMessageBox::Ok)->click();
    });
    if (error)
        toolkit.errorReport(message);
    else
        toolkit.msgBox(message, QMessageBox::Ok, QMessageBox::Warning, QMessageBox::NoButton, {});
    QCOMPARE(text, sentence);
    QCOMPARE(shownDetails, details);
}

// The farewell's title shows the date in digits; a screen reader, which
// would say "14 slash 12 slash 26", is given it in words.
void TestQtToolkit::titleSpokenInWords()
{
    QtToolkit toolkit;
    QString title, spoken;
    BoxCloser closer([&](QWidget *box) {
        title = box->windowTitle();
        // Reads the name that Qt's accessibility layer reports, apart from the window title. It is
        // fetched while the box is open, because the interface belongs to that widget.
        spoken = QAccessible::queryAccessibleInterface(box)->text(QAccessible::Name);
        static_cast<QMessageBox *>(box)->button(QMessageBox::Ok)->click();
    });
    toolkit.msgBox(u"Ciao a presto. Ore 0"_s, QMessageBox::Ok, QMessageBox::NoIcon,
                   QMessageBox::NoButton, u"Data 14/12/26"_s, u"Data 14 dicembre 2026"_s);
    QCOMPARE(title, u"Data 14/12/26");
    QCOMPARE(spoken, u"Data 14 dicembre 2026");
}

// Work that may wait for the disk never runs on the window's thread: the
// jobs run one after another, in order, and each one's follow-up comes back
// to the window's thread in the same order.
void TestQtToolkit::asideWorkRunsInOrderOffTheWindowsThread()
{
    QtToolkit toolkit;
    // Guards ran and offTheWindow, which the jobs write on another thread and this one reads. done
    // and doneOnTheWindow need no lock as long as the follow-ups run on the window's thread, which
    // is checked at the end.
    std::mutex mutex;
    QList<int> ran;
    QList<int> done;
    bool offTheWindow = true;
    bool doneOnTheWindow = true;
    // Each lambda copies job, since the loop variable changes and ends before the work may run.
    // The other locals are captured by reference and must outlive the last follow-up.
    for (int job = 0; job < 3; ++job)
        toolkit.runAside(
                [&, job] {
                    const std::lock_guard<std::mutex> guard(mutex);
                    // The && makes a failure stick: one job on the window's thread leaves the flag
                    // false, whatever the later ones do.
                    offTheWindow = offTheWindow && QThread::currentThread() != qApp->thread();
                    ran << job;
                },
                [&, job] {
                    doneOnTheWindow = doneOnTheWindow && QThread::currentThread() == qApp->thread();
                    done << job;
                });
    // Blocks until the jobs have run, so ran can be compared at once, without polling.
    toolkit.awaitAside();
    {
        const std::lock_guard<std::mutex> guard(mutex);
        QCOMPARE(ran, (QList<int>{0, 1, 2}));
        QVERIFY(offTheWindow);
    }
    // The follow-ups reach this thread through its event loop, which QTRY_COMPARE keeps running
    // while it waits; a plain QCOMPARE could still find the list short.
    QTRY_COMPARE(done, (QList<int>{0, 1, 2}));
    // Means something only after the wait above: the flag starts as true and would pass before any
    // follow-up had run.
    QVERIFY(doneOnTheWindow);
}

QTEST_MAIN(TestQtToolkit)
#include "tst_qttoolkit.moc"
