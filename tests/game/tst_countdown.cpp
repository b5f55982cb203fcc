// SPDX-FileCopyrightText: 2026 The Quizzolo authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "gamefixture.h"

#include <QApplication>
#include <QScopeGuard>

using namespace Qt::StringLiterals;

class TestCountdown : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void clockLabelFollowsTheRoundAtEveryTick();
    void tickAfterZeroStartsTheEndOnce();
    void minimiseAndRestoreSetTheCaption();
    void tickRepaintsOnlyTheClock();

private:
    std::unique_ptr<Game> game;
};

void TestCountdown::initTestCase()
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
}

void TestCountdown::init()
{
    freshOwnRecordFolder();
    game = std::make_unique<Game>();
    game->start(u"Ugo"_s);
}

void TestCountdown::cleanup()
{
    QVERIFY2(game->tk.unexpected.isEmpty(), qPrintable(game->tk.unexpected.join(u" | ")));
    game.reset();
}

// The clock's arithmetic is the round's (tst_round); here, the window shows
// at every beat of the game's clock what the round holds, and fifteen
// minutes of beats open no box and end nothing.
void TestCountdown::clockLabelFollowsTheRoundAtEveryTick()
{
    QCOMPARE(lblconto(game->form())->text(), u"00:15:00");
    for (int tick = 1; tick <= 900; ++tick) {
        game->tk.ticker->beatOnce();
        QCOMPARE(lblconto(game->form())->text(), game->tavola.round().clockText());
    }
    QCOMPARE(lblconto(game->form())->text(), u"00:00:00");
    QCOMPARE(game->tavola.round().secondsLeft(), 0);
    QVERIFY(game->tk.endStatuses.isEmpty());
    QCOMPARE(game->tk.boxes.size(), 2); // the name and the greeting only
}

// EndGame waits in its boxes while ticks go on: it must not start again.
void TestCountdown::tickAfterZeroStartsTheEndOnce()
{
    game->ticks(900);
    QVERIFY(game->tk.endStatuses.isEmpty());

    QString labelDuringFarewell;
    int secondsDuringFarewell = -1;
    game->tk.msgAnswers.enqueue(QMessageBox::Ok);
    game->tk.duringNextBox = [&] {
        labelDuringFarewell = lblconto(game->form())->text();
        secondsDuringFarewell = game->tavola.round().secondsLeft();
        game->ticks(3);
    };
    game->tavola.Timer1_Timer(); // tick 901

    QCOMPARE(game->tk.boxes.size(), 3);
    QCOMPARE(game->tk.boxes[2].prompt, u"Ciao a presto. Ore 0");
    QCOMPARE(labelDuringFarewell, u"00:00:00");
    QCOMPARE(secondsDuringFarewell, 0);
    QCOMPARE(game->tk.endStatuses, QList<int>{0});
}

void TestCountdown::minimiseAndRestoreSetTheCaption()
{
    TavolaForm *form = game->form();
    QCOMPARE(form->windowTitle(), u"Giocare con la tavola pitagorica");
    game->ticks(1);

    form->showMinimized();
    QTRY_COMPARE(form->windowTitle(), u"12:14 AM"); // 899 s as a time of day
    game->ticks(120);
    QCOMPARE(form->windowTitle(), u"12:14 AM");
    QCOMPARE(lblconto(form)->text(), u"00:12:59");

    form->showMaximized();
    QTRY_COMPARE(form->windowTitle(), u"Giocare con la tavola pitagorica");
}

// Records which widgets paint, and where.
class PaintSpy : public QObject
{
public:
    QList<QPair<QWidget *, QRect>> painted;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            painted.append(
                    {static_cast<QWidget *>(watched), static_cast<QPaintEvent *>(event)->rect()});
        return false;
    }
};

void TestCountdown::tickRepaintsOnlyTheClock()
{
    TavolaForm *form = game->form();
    QVERIFY(QTest::qWaitForWindowExposed(form));
    // The answer box's caret blinks on its own timer: on a loaded machine a
    // blink fell between the tick and its paint.
    const int flashTime = QApplication::cursorFlashTime();
    QApplication::setCursorFlashTime(0);
    const auto restore = qScopeGuard([flashTime] { QApplication::setCursorFlashTime(flashTime); });
    PaintSpy spy;
    const QList<QWidget *> widgets = form->findChildren<QWidget *>();
    for (QWidget *w : widgets)
        w->installEventFilter(&spy);
    // A full paint of our own: once it is done, nothing else is pending.
    centralwidget(form)->update();
    QTRY_VERIFY(std::any_of(spy.painted.cbegin(), spy.painted.cend(), [&](const auto &p) {
        return p.first == centralwidget(form) && p.second == centralwidget(form)->rect();
    }));
    spy.painted.clear();

    game->tavola.Timer1_Timer();
    // One flush paints every region the tick made dirty.
    QTRY_VERIFY(!spy.painted.isEmpty());

    const QRect clock = lblconto(form)->geometry();
    for (const auto &[widget, rect] : std::as_const(spy.painted)) {
        const QRect inClient(widget->mapTo(centralwidget(form), rect.topLeft()), rect.size());
        QVERIFY2(widget == lblconto(form) || widget == centralwidget(form),
                 qPrintable(widget->objectName()));
        QVERIFY2(clock.contains(inClient), qPrintable(widget->objectName()));
    }
}

QTEST_MAIN(TestCountdown)
#include "tst_countdown.moc"
