// SPDX-FileCopyrightText: 2026 The Quizzolo authors
// SPDX-License-Identifier: GPL-3.0-or-later

// The record files as the window meets them: a start that fails or warns,
// a game whose end stores, two copies finishing one after the other.

#include "gamefixture.h"
#include "ui/guard.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

// Starts a game whose start must fail: its report, after the checks that
// every failed start shares (an error box, status 1).
static QString failedStart(Game &game)
{
    game.tk.scriptStart(u"Ugo"_s);
    if (runGuarded(game.tk, [&] { game.tavola.show(); }))
        return u"<the start did not fail>"_s;
    if (game.tk.endStatuses != QList<int>{1} || game.tk.boxes.last().kind != u"error")
        return u"<no error report with status 1>"_s;
    return game.tk.boxes.last().prompt;
}

class TestRecordWindow : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void startThatCannotReadItsFolderEnds_data();
    void startThatCannotReadItsFolderEnds();
    void failureAtSecondFileKeepsOldPair();
    void twoCopiesFinishing_data();
    void twoCopiesFinishing();
    void largeRecordFileIsReadBounded_data();
    void largeRecordFileIsReadBounded();
    void nameKeepsItsFirstLine_data();
    void nameKeepsItsFirstLine();
    void linkedRecordFileIsReadAndReplacedThrough();
    void folderAtLockPlaceIsReportedAtOnce();
    void unfinishableStoreIsThePairInPlay();
    void startWarnsOfAStoreThatWillFail();
    void waitingStoreSaysForWhom();
    void holderIsShownNeutralised();
    void classWinThatCannotBeStoredIsKept();
    void classFolderTrapWarnsAndPlays_data();
    void classFolderTrapWarnsAndPlays();

private:
    QString dir;
};

void TestRecordWindow::init()
{
    dir = freshOwnRecordFolder();
}

// The score and its holder always stay a pair.
void TestRecordWindow::failureAtSecondFileKeepsOldPair()
{
    QVERIFY(QDir().mkpath(dir));
    WRITE_BYTES(dir + u"a.txt"_s, "5\r\n");
    WRITE_BYTES(dir + u"n.txt"_s, "Zeno\r\n");
    Game game;
    game.start(u"Ugo"_s, 2, 3);
    game.scoreRight(6);
    // The holder file turns into something that cannot be replaced.
    QVERIFY(QFile::remove(dir + u"n.txt"_s));
    QVERIFY(QDir().mkpath(dir + u"n.txt"_s));

    game.tk.msgAnswers.enqueue(QMessageBox::Ok);
    QVERIFY(!runGuarded(game.tk, [&] { game.ticks(901); }));
    QCOMPARE(game.tk.endStatuses, QList<int>{1});
    QCOMPARE(game.tk.boxes.last().kind, u"error");
    QVERIFY2(game.tk.boxes.last().prompt.contains(u"n.txt"),
             qPrintable(game.tk.boxes.last().prompt));
    QCOMPARE(bytesOf(dir + u"a.txt"_s), QByteArray("5\r\n"));
    QCOMPARE(QDir(dir).entryList(QDir::Files | QDir::Hidden), QStringList{u"a.txt"_s});
}

void TestRecordWindow::twoCopiesFinishing_data()
{
    QTest::addColumn<int>("firstScore");
    QTest::addColumn<int>("secondScore");
    QTest::newRow("5 then 3 -> 5 stays, 3 not congratulated") << 5 << 3;
    QTest::newRow("3 then 5 -> 5 replaces 3") << 3 << 5;
}

void TestRecordWindow::twoCopiesFinishing()
{
    QFETCH(int, firstScore);
    QFETCH(int, secondScore);
    Game first, second;
    first.start(u"Primo"_s, 2, 3);
    second.start(u"Secondo"_s, 2, 3);
    first.scoreRight(firstScore);
    second.scoreRight(secondScore);

    first.tk.msgAnswers << QMessageBox::Ok << QMessageBox::Ok;
    first.ticks(901);
    second.tk.msgAnswers << QMessageBox::Ok << QMessageBox::Ok;
    second.ticks(901);

    const bool secondStored = secondScore > firstScore;
    QCOMPARE(first.tk.boxes.size(), 4);
    QCOMPARE(second.tk.boxes.size(), secondStored ? 4 : 3);
    QCOMPARE(bytesOf(dir + u"a.txt"_s), QByteArray::number(qMax(firstScore, secondScore)) + "\r\n");
    QCOMPARE(bytesOf(dir + u"n.txt"_s),
             secondStored ? QByteArray("Secondo\r\n") : QByteArray("Primo\r\n"));
    QCOMPARE(first.tk.endStatuses, QList<int>{0});
    QCOMPARE(second.tk.endStatuses, QList<int>{0});
}

void TestRecordWindow::largeRecordFileIsReadBounded_data()
{
    QTest::addColumn<QByteArray>("head");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("score");
    const QByteArray blanks(records::maxReadBytes, ' ');
    QTest::newRow("7, then 50 MB -> first 4 KB shown, 8 beats it")
            << QByteArray("7\r\n") << QString() << 8;
    // Beyond the bounded text a number no longer counts.
    QTest::newRow("4 KB of blanks, then 99 -> blanks shown, 1 beats it") << blanks
                    + "99\r\n" << QString::fromLatin1(blanks) << 1;
}

// Any record file, however large, gives the window at once: only a bounded
// head of it is read, shown and compared.
void TestRecordWindow::largeRecordFileIsReadBounded()
{
    QFETCH(QByteArray, head);
    QFETCH(QString, shown);
    QFETCH(int, score);
    QVERIFY(QDir().mkpath(dir));
    {
        QFile f(dir + u"a.txt"_s);
        QVERIFY(f.open(QIODevice::WriteOnly));
        QCOMPARE(f.write(head), head.size());
        QVERIFY(f.resize(50 * 1024 * 1024)); // the rest reads as NULs
    }
    Game game;
    game.start(u"Ugo"_s, 2, 3);
    const QString caption = lblpunti(game.form())->text();
    QCOMPARE(caption.size(), records::maxReadBytes);
    if (shown.isEmpty())
        QVERIFY(caption.startsWith(QString::fromLatin1(head)));
    else
        QCOMPARE(caption, shown);

    game.scoreRight(score);
    game.tk.msgAnswers << QMessageBox::Ok << QMessageBox::Ok;
    game.ticks(901);
    QCOMPARE(game.tk.endStatuses, QList<int>{0});
    QCOMPARE(bytesOf(dir + u"a.txt"_s), QByteArray::number(score) + "\r\n");
}

void TestRecordWindow::nameKeepsItsFirstLine_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("kept");
    QTest::newRow("Anna LF Bruno -> Anna") << u"Anna\nBruno"_s << u"Anna"_s;
    QTest::newRow("Anna CR LF Bruno -> Anna") << u"Anna\r\nBruno"_s << u"Anna"_s;
    QTest::newRow("Anna CR Bruno -> Anna") << u"Anna\rBruno"_s << u"Anna"_s;
    QTest::newRow("LF Anna -> empty") << u"\nAnna"_s << QString();
    QTest::newRow("tab, accent, Hebrew, G clef -> unchanged")
            << u" \tÀnna שלום \U0001D11E "_s << u" \tÀnna שלום \U0001D11E "_s;
}

// A one-line box never holds a line break, so n.txt stays one line.
void TestRecordWindow::nameKeepsItsFirstLine()
{
    QFETCH(QString, typed);
    QFETCH(QString, kept);
    Game game;
    game.start(typed, 2, 3);
    QCOMPARE(game.tk.boxes.at(1).prompt, u' ' + kept + u" vediamo se sei un vero campione  "_s);
    QCOMPARE(lblnome1(game.form())->text(), kept);

    game.scoreRight(1);
    game.tk.msgAnswers << QMessageBox::Ok << QMessageBox::Ok;
    game.ticks(901);
    QCOMPARE(game.tk.endStatuses, QList<int>{0});
    QCOMPARE(bytesOf(dir + u"n.txt"_s), kept.toLocal8Bit() + "\r\n");
}

namespace {

bool makeSocket(const QString &path)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    // A socket's path holds some 100 bytes: under a long HOME (a package
    // build's, itself under /tmp) it is bound in a short folder, then renamed.
    QByteArray native = QFile::encodeName(path);
    QTemporaryDir shortDir(u"/tmp/qzs"_s);
    const bool moved = size_t(native.size()) >= sizeof addr.sun_path;
    if (moved)
        native = QFile::encodeName(QDir::cleanPath(shortDir.path())) + "/s";
    if (fd < 0 || size_t(native.size()) >= sizeof addr.sun_path)
        return false;
    qstrcpy(addr.sun_path, native.constData());
    const bool bound = ::bind(fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr) == 0;
    ::close(fd);
    return bound
            && (!moved || ::rename(native.constData(), QFile::encodeName(path).constData()) == 0);
}

} // namespace

void TestRecordWindow::startThatCannotReadItsFolderEnds_data()
{
    QTest::addColumn<QString>("file"); // what stands there; "" for the folder itself
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason"); // what the report says after the path
    QTest::newRow("a file where the folder goes -> named, a file is in its place")
            << QString() << u"file"_s << u"al suo posto c'è un file"_s;
    QTest::newRow("a.txt a folder -> named, with the system's reason")
            << u"a.txt"_s << u"folder"_s << u": "_s;
    QTest::newRow("a.txt a FIFO -> refused") << u"a.txt"_s << u"fifo"_s << u"FIFO"_s;
    QTest::newRow("n.txt a FIFO -> refused") << u"n.txt"_s << u"fifo"_s << u"FIFO"_s;
    QTest::newRow("a.txt a socket -> refused") << u"a.txt"_s << u"socket"_s << u"socket"_s;
    QTest::newRow("a.txt a link to /dev/zero -> refused")
            << u"a.txt"_s << u"device"_s << u"dispositivo"_s;
}

// In the player's own folder a start that cannot read the record ends with
// an error report naming the path, and status 1, before the window shows.
// A FIFO would block the start for ever, a device be read without end.
void TestRecordWindow::startThatCannotReadItsFolderEnds()
{
    QFETCH(QString, file);
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    const QString path = file.isEmpty() ? dir.chopped(1) : dir + file;
    if (kind == u"file") {
        WRITE_BYTES(path, "not a folder");
    } else {
        QVERIFY(QDir().mkpath(dir));
        if (kind == u"folder")
            QVERIFY(QDir().mkpath(path));
        else if (kind == u"fifo")
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        else if (kind == u"socket")
            QVERIFY(makeSocket(path));
        else
            QVERIFY(QFile::link(u"/dev/zero"_s, path));
    }

    Game game;
    const QString report = failedStart(game);
    QVERIFY2(report.contains(path), qPrintable(report));
    QVERIFY2(report.contains(reason, Qt::CaseSensitive), qPrintable(report));
    QVERIFY(!game.form()->isVisible());
}

void TestRecordWindow::linkedRecordFileIsReadAndReplacedThrough()
{
    QTemporaryDir elsewhere;
    QVERIFY(elsewhere.isValid());
    const QString target = elsewhere.filePath(u"record"_s);
    WRITE_BYTES(target, "3\r\n");
    QVERIFY(QDir().mkpath(dir));
    QVERIFY(QFile::link(target, dir + u"a.txt"_s));

    Game game;
    game.start(u"Ugo"_s, 2, 3);
    QCOMPARE(lblpunti(game.form())->text(), u"3\r\n");
    game.scoreRight(4);
    game.tk.msgAnswers << QMessageBox::Ok << QMessageBox::Ok;
    game.ticks(901);
    QCOMPARE(game.tk.endStatuses, QList<int>{0});
    QVERIFY(QFileInfo(dir + u"a.txt"_s).isSymLink());
    QCOMPARE(bytesOf(target), QByteArray("4\r\n"));
}

// A folder where the lock goes is not another copy of the game: say so at once.
void TestRecordWindow::folderAtLockPlaceIsReportedAtOnce()
{
    QVERIFY(QDir().mkpath(dir + u"record.lock"_s));
    WRITE_BYTES(dir + u"a.txt"_s, "2\r\n");
    WRITE_BYTES(dir + u"n.txt"_s, "Zeno\r\n");
    Game game;
    game.tk.scriptStart(u"Ugo"_s);
    game.tk.msgAnswers.enqueue(QMessageBox::Ok); // the warning
    game.tk.scriptQuestion(2, 3);
    game.tavola.show();
    QVERIFY2(game.tk.boxes.at(2).prompt.contains(u"record.lock» c'è una cartella"),
             qPrintable(game.tk.boxes.at(2).prompt));
    game.scoreRight(3);
    game.tk.msgAnswers.enqueue(QMessageBox::Ok);
    QElapsedTimer clock;
    clock.start();
    QVERIFY(!runGuarded(game.tk, [&] { game.ticks(901); }));
    QVERIFY2(clock.elapsed() < 5000, "waited for a lock nobody holds");
    QCOMPARE(game.tk.endStatuses, QList<int>{1});
    const QString report = game.tk.boxes.last().prompt;
    QVERIFY2(report.contains(dir + u"record.lock"_s), qPrintable(report));
    QVERIFY2(report.contains(
                     u"è una cartella, non un file normale\nIl record non è stato registrato."),
             qPrintable(report));
    QVERIFY2(!report.contains(u"copia"), qPrintable(report));
    QCOMPARE(bytesOf(dir + u"a.txt"_s), QByteArray("2\r\n"));
    QCOMPARE(bytesOf(dir + u"n.txt"_s), QByteArray("Zeno\r\n"));
}

// A store whose journal is in place but that this start cannot finish (here:
// no byte can be written): the start plays with the pair it meant to write,
// and the first start that can, finishes it.
void TestRecordWindow::unfinishableStoreIsThePairInPlay()
{
    QVERIFY(QDir().mkpath(dir));
    WRITE_BYTES(dir + u"a.txt"_s, "5\r\n");
    WRITE_BYTES(dir + u"n.txt"_s, "Zeno\r\n");
    WRITE_BYTES(dir + u"record.journal"_s, "QUIZZOLO RECORD JOURNAL 1\n3\n9\r\n5\nUgo\r\nEND\n");

    const QByteArray received = inChild([&] {
        ::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{0, 0};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        return startShows(dir);
    });
    QCOMPARE(received, QByteArray("9\r\n|Ugo\r\n"));
    // On disk, still one store's pair, and the journal waits.
    QCOMPARE(bytesOf(dir + u"a.txt"_s), QByteArray("5\r\n"));
    QCOMPARE(bytesOf(dir + u"n.txt"_s), QByteArray("Zeno\r\n"));
    QVERIFY(QFileInfo::exists(dir + u"record.journal"_s));

    // A start that can write finishes it.
    Game game;
    game.start(u"Bea"_s, 2, 3);
    QCOMPARE(lblpunti(game.form())->text(), u"9\r\n");
    QCOMPARE(bytesOf(dir + u"a.txt"_s), QByteArray("9\r\n"));
    QCOMPARE(bytesOf(dir + u"n.txt"_s), QByteArray("Ugo\r\n"));
    QVERIFY(!QFileInfo::exists(dir + u"record.journal"_s));
}

// The player learns at start, before fifteen minutes of play, that a record
// cannot be kept; the countdown waits while the warning is open, and the
// game then plays as usual. The folder comes from the computer's setting.
void TestRecordWindow::startWarnsOfAStoreThatWillFail()
{
    QTemporaryDir base;
    QVERIFY(base.isValid());
    const QString folder = folderOfLength(base.path(), 4080);
    QVERIFY(!folder.isEmpty());
    QVERIFY(QDir().mkpath(base.path() + u"/conf/Quizzolo"_s));
    WRITE_BYTES(base.path() + u"/conf/Quizzolo/Quizzolo.conf"_s,
                "[General]\nRecordFolder=" + QFile::encodeName(folder) + '\n');
    qputenv("XDG_CONFIG_DIRS", QFile::encodeName(base.path() + u"/conf"_s));

    Game game;
    game.tk.scriptStart(u"Ugo"_s);
    game.tk.msgAnswers.enqueue(QMessageBox::Ok);
    game.tk.scriptQuestion(2, 3);
    // The name box, the greeting, then the warning, during which the clock
    // is looked at.
    bool clockWaited = false;
    game.tk.duringNextBox = [&] {
        game.tk.duringNextBox = [&] {
            game.tk.duringNextBox = [&] { clockWaited = !game.tavola.round().clockRunning(); };
        };
    };
    game.tavola.show();
    QVERIFY(game.tk.unexpected.isEmpty());
    QCOMPARE(game.tk.boxes.size(), 3);
    const FakeToolkit::Box warning = game.tk.boxes[2];
    QVERIFY2(warning.prompt.startsWith(u"Attenzione: il record di questa partita non potrà "
                                       "essere registrato. Premi OK per giocare lo stesso.\n\n"
                                       u"Il percorso della cartella «"_s),
             qPrintable(warning.prompt));
    QVERIFY(warning.prompt.endsWith(u"(4080 caratteri) è troppo lungo per i file del record.\n"
                                    "L'insegnante può sistemare la cartella del record."_s));
    QCOMPARE(warning.icon, QMessageBox::Warning);
    QCOMPARE(warning.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    QVERIFY(clockWaited);
    QVERIFY(game.tavola.round().clockRunning());
    QCOMPARE(lblconto(game.form())->text(), u"00:15:00");
    QCOMPARE(bytesOf(folder + u"a.txt"_s), QByteArray());

    // A whole game, then the record's fate in the right words.
    game.scoreRight(3);
    game.tk.msgAnswers.enqueue(QMessageBox::Ok);
    QVERIFY(!runGuarded(game.tk, [&] { game.ticks(901); }));
    QCOMPARE(game.tk.endStatuses, QList<int>{1});
    QVERIFY2(game.tk.boxes.last().prompt.contains(u"è troppo lungo per i file del record\nIl "
                                                  "record non è stato registrato."_s),
             qPrintable(game.tk.boxes.last().prompt));
}

void TestRecordWindow::classFolderTrapWarnsAndPlays_data()
{
    QTest::addColumn<QString>("setting"); // RecordFolder=, <folder> for the class folder
    QTest::addColumn<QString>("trap");
    QTest::addColumn<QString>("told"); // a piece of the warning
    QTest::newRow("a FIFO at a.txt -> warned, plays")
            << u"<folder>"_s << u"fifo"_s << u"a.txt» è una FIFO"_s;
    QTest::newRow("a folder at a.txt -> warned, plays")
            << u"<folder>"_s << u"folder"_s << u"a.txt» è una cartella"_s;
    QTest::newRow("setting ~/classe -> warned, plays")
            << u"~/classe"_s << QString() << u"non è un percorso completo"_s;
    QTest::newRow("a file at the set path -> warned, plays")
            << u"<folder>a.txt"_s << QString() << u"c'è un file"_s;
}

// What a pupil plants in the class folder, or a mistake in the setting, never
// stops another pupil's game: the name box, the greeting, a warning that says
// what is wrong and that this game's record will not be stored, then play.
void TestRecordWindow::classFolderTrapWarnsAndPlays()
{
    QFETCH(QString, setting);
    QFETCH(QString, trap);
    QFETCH(QString, told);
    QTemporaryDir base;
    QVERIFY(base.isValid());
    const QString folder = base.path() + u"/classe/"_s;
    QVERIFY(QDir().mkpath(folder));
    QCOMPARE(::chmod(QFile::encodeName(folder).constData(), 02777), 0);
    WRITE_BYTES(folder + u"n.txt"_s, "Zeno\r\n");
    const QByteArray a = QFile::encodeName(folder + u"a.txt"_s);
    if (trap == u"fifo")
        QCOMPARE(::mkfifo(a.constData(), 0666), 0);
    else if (trap == u"folder")
        QVERIFY(QDir().mkpath(folder + u"a.txt"_s));
    else
        WRITE_BYTES(folder + u"a.txt"_s, "5\r\n");
    QVERIFY(QDir().mkpath(base.path() + u"/conf/Quizzolo"_s));
    WRITE_BYTES(base.path() + u"/conf/Quizzolo/Quizzolo.conf"_s,
                "RecordFolder=" + QFile::encodeName(setting.replace(u"<folder>"_s, folder)) + '\n');
    qputenv("XDG_CONFIG_DIRS", QFile::encodeName(base.path() + u"/conf"_s));

    Game game;
    game.tk.scriptStart(u"Ugo"_s);
    game.tk.msgAnswers.enqueue(QMessageBox::Ok);
    game.tk.scriptQuestion(2, 3);
    QVERIFY(runGuarded(game.tk, [&] { game.tavola.show(); }));
    QVERIFY(game.tk.unexpected.isEmpty());
    QCOMPARE(game.tk.boxes.size(), 3);
    const QString warning = game.tk.boxes[2].prompt;
    QVERIFY2(warning.startsWith(u"Attenzione: il record di questa partita non potrà essere "
                                "registrato. Premi OK per giocare lo stesso.\n\n"_s)
                     && warning.contains(told),
             qPrintable(warning));
    QCOMPARE(game.tk.boxes[2].icon, QMessageBox::Warning);
    QVERIFY(game.tk.endStatuses.isEmpty());
    QVERIFY(game.form()->isVisible());
    QCOMPARE(lblpunti(game.form())->text(), QString());
    QCOMPARE(game.tavola.round().product(), 6);
}

// A store that waits for another copy's lock says so in the window's title,
// naming the holder, and the window keeps being served meanwhile.
void TestRecordWindow::waitingStoreSaysForWhom()
{
    Game game;
    game.start(u"Ugo"_s, 2, 3);
    game.scoreRight(3);
    // Another computer's copy holds the lock, fresh.
    const QString lock = dir + u"record.lock"_s;
    WRITE_BYTES(lock, "4242\nquizzolo\naltro-computer\n0123456789abcdef\nboot\n");
    QString seen;
    QTimer watcher;
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        if (!game.form() || !game.form()->windowTitle().contains(u"aspetto"))
            return;
        seen = game.form()->windowTitle();
        QFile::remove(lock); // that copy is done
    });
    watcher.start(10);
    game.tk.msgAnswers << QMessageBox::Ok << QMessageBox::Ok;
    QVERIFY(runGuarded(game.tk, [&] { game.ticks(901); }));
    QVERIFY2(seen.startsWith(u"Registro il record: aspetto che finisca un'altra copia del gioco "
                             "(processo 4242 su «altro-computer»), al massimo fino alle "_s),
             qPrintable(seen));
    QCOMPARE(game.tk.endStatuses, QList<int>{0});
    QCOMPARE(game.tk.boxes.last().prompt, u"Ok ho registrato il tuo record, C A M P I O N E\""_s);
    QCOMPARE(bytesOf(dir + u"a.txt"_s), QByteArray("3\r\n"));
}

// A holder line a pupil wrote with a right-to-left override and an escape
// sequence is shown with both neutralised; the file keeps its bytes.
void TestRecordWindow::holderIsShownNeutralised()
{
    QVERIFY(QDir().mkpath(dir));
    WRITE_BYTES(dir + u"a.txt"_s, "5\r\n");
    const QByteArray holder = "Ugo\xE2\x80\xAEoen\x1b[2J\r\n";
    WRITE_BYTES(dir + u"n.txt"_s, holder);
    Game game;
    game.start(u"Ada"_s, 2, 3);
    const QString shown = lblnome(game.form())->text();
    QVERIFY2(!shown.contains(QChar(0x202E)) && !shown.contains(QChar(0x1B)), qPrintable(shown));
    QVERIFY2(shown.startsWith(u"Ugo\uFFFDoen\uFFFD[2J"_s), qPrintable(shown));
    QCOMPARE(game.tavola.round().holder(), QString::fromUtf8(holder));
    QCOMPARE(bytesOf(dir + u"n.txt"_s), holder);
}

// In the class's folder a winning score the folder cannot take now is kept
// in the player's own folder, and she is told so in true words (no error,
// no congratulation); her next start stores it once the folder is mended.
void TestRecordWindow::classWinThatCannotBeStoredIsKept()
{
    QTemporaryDir base;
    QVERIFY(base.isValid());
    const QString folder = base.path() + u"/classe/"_s;
    QVERIFY(QDir().mkpath(folder));
    QCOMPARE(::chmod(QFile::encodeName(folder).constData(), 02777), 0);
    WRITE_BYTES(folder + u"a.txt"_s, "2\r\n");
    WRITE_BYTES(folder + u"n.txt"_s, "Zeno\r\n");
    QVERIFY(QDir().mkpath(base.path() + u"/conf/Quizzolo"_s));
    WRITE_BYTES(base.path() + u"/conf/Quizzolo/Quizzolo.conf"_s,
                "RecordFolder=" + QFile::encodeName(folder) + '\n');
    qputenv("XDG_CONFIG_DIRS", QFile::encodeName(base.path() + u"/conf"_s));
    {
        Game game;
        game.start(u"Ugo"_s, 2, 3);
        game.scoreRight(3);
        // A pupil puts a folder where the holder file was.
        QVERIFY(QFile::remove(folder + u"n.txt"_s));
        QVERIFY(QDir().mkpath(folder + u"n.txt"_s));
        game.tk.msgAnswers << QMessageBox::Ok << QMessageBox::Ok;
        QVERIFY(runGuarded(game.tk, [&] { game.ticks(901); }));
        QCOMPARE(game.tk.endStatuses, QList<int>{0});
        const FakeToolkit::Box told = game.tk.boxes.last();
        QCOMPARE(told.icon, QMessageBox::Information);
        QVERIFY2(told.prompt.startsWith(
                         u"Il tuo punteggio batte il record, ma adesso non si può "
                         "registrare: resta conservato. Premi OK per chiudere il gioco.\n\n"_s)
                         && told.prompt.contains(folder + u"n.txt"_s)
                         && told.prompt.contains(u"Il record è conservato nella tua cartella «"_s
                                                 + dir + u"»"_s),
                 qPrintable(told.prompt));
        QCOMPARE(bytesOf(folder + u"a.txt"_s), QByteArray("2\r\n"));
    }
    QVERIFY(QDir(folder + u"n.txt"_s).removeRecursively());
    Game next;
    next.start(u"Ada"_s, 2, 3);
    QCOMPARE(lblpunti(next.form())->text(), u"3\r\n"_s);
    QCOMPARE(lblnome(next.form())->text(), u"Ugo\r\n"_s);
    QCOMPARE(bytesOf(folder + u"a.txt"_s) + '|' + bytesOf(folder + u"n.txt"_s),
             QByteArray("3\r\n|Ugo\r\n"));
}

QTEST_MAIN(TestRecordWindow)
#include "tst_recordwindow.moc"
