// SPDX-FileCopyrightText: 2026 The Quizzolo authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/errors.h"
#include "gamefixture.h"
#include "records/recordfiles.h"
#include "ui/guard.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <csignal>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

// Tests run as root, which writes through file modes: every fault here is
// one that root cannot write through either.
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

class TestRecordFiles : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void dataDirectoryEndsWithSeparator();
    void readWholeKeepsEveryByte();
    void storeReplacesBothFiles();
    void directoryThatCannotBeCreatedEndsTheStart();
    void recordFileThatCannotBeOpenedEndsTheStart();
    void failureAtSecondFileKeepsOldPair();
    void twoCopiesFinishing_data();
    void twoCopiesFinishing();
    void largeRecordFileIsReadBounded_data();
    void largeRecordFileIsReadBounded();
    void nameKeepsItsFirstLine_data();
    void nameKeepsItsFirstLine();
    void oddRecordFileEndsTheStart_data();
    void oddRecordFileEndsTheStart();
    void linkedRecordFileIsReadAndReplacedThrough();
    void folderAtLockPlaceIsReportedAtOnce();
    void failedWriteGivesTheSystemsReason_data();
    void failedWriteGivesTheSystemsReason();
    void relativeXdgDataHomeIsIgnored_data();
    void relativeXdgDataHomeIsIgnored();

private:
    QString dir;
};

void TestRecordFiles::init()
{
    dir = freshDataDir();
}

void TestRecordFiles::dataDirectoryEndsWithSeparator()
{
    const QString found = records::dataDirectory();
    QCOMPARE(found, dir);
    QVERIFY(found.endsWith(u'/'));
    QVERIFY(QFileInfo(found).isDir());
}

void TestRecordFiles::readWholeKeepsEveryByte()
{
    QVERIFY(QDir().mkpath(dir));
    writeBytes(dir + u"a.txt"_s, "12\r\n\r\nzz");
    const QString text = records::readWhole(dir + u"a.txt"_s);
    QCOMPARE(text, u"12\r\n\r\nzz");
    QCOMPARE(text.size(), 8);
}

void TestRecordFiles::storeReplacesBothFiles()
{
    QVERIFY(QDir().mkpath(dir));
    writeBytes(dir + u"a.txt"_s, "3\r\nold\r\n");
    writeBytes(dir + u"n.txt"_s, "Vecchio\r\n");
    QCOMPARE(records::storeRecord(dir, 4, u"Nuovo"_s), records::StoreOutcome::Stored);
    QCOMPARE(bytesOf(dir + u"a.txt"_s), QByteArray("4\r\n"));
    QCOMPARE(bytesOf(dir + u"n.txt"_s), QByteArray("Nuovo\r\n"));
    // Nothing is left beside them but the lock's own file.
    const QStringList left = QDir(dir).entryList(QDir::Files | QDir::Hidden);
    QCOMPARE(left, QStringList({u"a.txt"_s, u"n.txt"_s}));
}

void TestRecordFiles::directoryThatCannotBeCreatedEndsTheStart()
{
    // A regular file stands where the data directory should be made.
    writeBytes(dir.chopped(1), "not a folder");

    Game game;
    const QString report = failedStart(game);
    QVERIFY2(report.contains(dir.chopped(1)), qPrintable(report));
    QVERIFY2(report.endsWith(u"al suo posto c'è un file"), qPrintable(report));
    QVERIFY(!game.form()->isVisible());
}

void TestRecordFiles::recordFileThatCannotBeOpenedEndsTheStart()
{
    QVERIFY(QDir().mkpath(dir + u"a.txt"_s));
    Game game;
    game.tk.scriptStart(u"Ugo"_s);
    QVERIFY(!runGuarded(game.tk, [&] { game.tavola.show(); }));
    QCOMPARE(game.tk.endStatuses, QList<int>{1});
    const QString report = game.tk.boxes.last().prompt;
    QVERIFY2(report.contains(dir + u"a.txt"_s), qPrintable(report));
    QVERIFY2(report.contains(u": "), qPrintable(report)); // the system's reason follows
}

// The score and its holder always stay a pair.
void TestRecordFiles::failureAtSecondFileKeepsOldPair()
{
    QVERIFY(QDir().mkpath(dir));
    writeBytes(dir + u"a.txt"_s, "5\r\n");
    writeBytes(dir + u"n.txt"_s, "Zeno\r\n");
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

void TestRecordFiles::twoCopiesFinishing_data()
{
    QTest::addColumn<int>("firstScore");
    QTest::addColumn<int>("secondScore");
    QTest::newRow("5 then 3 -> 5 stays, 3 not congratulated") << 5 << 3;
    QTest::newRow("3 then 5 -> 5 replaces 3") << 3 << 5;
}

void TestRecordFiles::twoCopiesFinishing()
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

void TestRecordFiles::largeRecordFileIsReadBounded_data()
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
void TestRecordFiles::largeRecordFileIsReadBounded()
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
    const QString caption = game.form()->lblpunti->text();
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

void TestRecordFiles::nameKeepsItsFirstLine_data()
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
void TestRecordFiles::nameKeepsItsFirstLine()
{
    QFETCH(QString, typed);
    QFETCH(QString, kept);
    Game game;
    game.start(typed, 2, 3);
    QCOMPARE(game.tk.boxes.at(1).prompt, u' ' + kept + u" vediamo se sei un vero campione  "_s);
    QCOMPARE(game.form()->lblnome1->text(), kept);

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
    const QByteArray native = QFile::encodeName(path);
    if (fd < 0 || size_t(native.size()) >= sizeof addr.sun_path)
        return false;
    qstrcpy(addr.sun_path, native.constData());
    const bool bound = ::bind(fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr) == 0;
    ::close(fd);
    return bound;
}

} // namespace

void TestRecordFiles::oddRecordFileEndsTheStart_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");
    QTest::newRow("a.txt a FIFO -> refused") << u"a.txt"_s << u"fifo"_s << u"FIFO"_s;
    QTest::newRow("n.txt a FIFO -> refused") << u"n.txt"_s << u"fifo"_s << u"FIFO"_s;
    QTest::newRow("a.txt a socket -> refused") << u"a.txt"_s << u"socket"_s << u"socket"_s;
    QTest::newRow("a.txt a link to /dev/zero -> refused")
            << u"a.txt"_s << u"device"_s << u"dispositivo"_s;
}

// A FIFO would block the start for ever, a device read without end.
void TestRecordFiles::oddRecordFileEndsTheStart()
{
    QFETCH(QString, file);
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    QVERIFY(QDir().mkpath(dir));
    const QString path = dir + file;
    if (kind == u"fifo")
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    else if (kind == u"socket")
        QVERIFY(makeSocket(path));
    else
        QVERIFY(QFile::link(u"/dev/zero"_s, path));

    Game game;
    const QString report = failedStart(game);
    QVERIFY2(report.contains(path), qPrintable(report));
    QVERIFY2(report.contains(reason), qPrintable(report));
    QVERIFY(!game.form()->isVisible());
}

void TestRecordFiles::linkedRecordFileIsReadAndReplacedThrough()
{
    QTemporaryDir elsewhere;
    QVERIFY(elsewhere.isValid());
    const QString target = elsewhere.filePath(u"record"_s);
    writeBytes(target, "3\r\n");
    QVERIFY(QDir().mkpath(dir));
    QVERIFY(QFile::link(target, dir + u"a.txt"_s));

    Game game;
    game.start(u"Ugo"_s, 2, 3);
    QCOMPARE(game.form()->lblpunti->text(), u"3\r\n");
    game.scoreRight(4);
    game.tk.msgAnswers << QMessageBox::Ok << QMessageBox::Ok;
    game.ticks(901);
    QCOMPARE(game.tk.endStatuses, QList<int>{0});
    QVERIFY(QFileInfo(dir + u"a.txt"_s).isSymLink());
    QCOMPARE(bytesOf(target), QByteArray("4\r\n"));
}

// A folder where the lock goes is not another copy of the game: say so at once.
void TestRecordFiles::folderAtLockPlaceIsReportedAtOnce()
{
    QVERIFY(QDir().mkpath(dir + u"record.lock"_s));
    writeBytes(dir + u"a.txt"_s, "2\r\n");
    writeBytes(dir + u"n.txt"_s, "Zeno\r\n");
    Game game;
    game.start(u"Ugo"_s, 2, 3);
    game.scoreRight(3);
    game.tk.msgAnswers.enqueue(QMessageBox::Ok);
    QElapsedTimer clock;
    clock.start();
    QVERIFY(!runGuarded(game.tk, [&] { game.ticks(901); }));
    QVERIFY2(clock.elapsed() < 5000, "waited for a lock nobody holds");
    QCOMPARE(game.tk.endStatuses, QList<int>{1});
    const QString report = game.tk.boxes.last().prompt;
    QVERIFY2(report.contains(dir + u"record.lock"_s), qPrintable(report));
    QVERIFY2(report.endsWith(u"al suo posto c'è una cartella"), qPrintable(report));
    QVERIFY2(!report.contains(u"copia"), qPrintable(report));
    QCOMPARE(bytesOf(dir + u"a.txt"_s), QByteArray("2\r\n"));
    QCOMPARE(bytesOf(dir + u"n.txt"_s), QByteArray("Zeno\r\n"));
}

void TestRecordFiles::failedWriteGivesTheSystemsReason_data()
{
    QTest::addColumn<bool>("fullDisk");
    QTest::addColumn<int>("error");
    QTest::newRow("file size limit -> File too large") << false << EFBIG;
    QTest::newRow("full tmpfs -> No space left") << true << ENOSPC;
}

// Whatever step fails, the lock's included, the report gives the system's
// reason, and the old pair stays byte for byte.
void TestRecordFiles::failedWriteGivesTheSystemsReason()
{
    QFETCH(bool, fullDisk);
    QFETCH(int, error);
    QTemporaryDir base;
    QVERIFY(base.isValid());
    const QString folder = base.path() + u'/';
    if (fullDisk
        && ::mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs", 0, "size=64k") != 0)
        QSKIP("cannot mount a tmpfs here (needs root)");
    auto unmount = qScopeGuard([&] {
        if (fullDisk)
            ::umount(QFile::encodeName(folder).constData());
    });
    writeBytes(folder + u"a.txt"_s, "2\r\n");
    writeBytes(folder + u"n.txt"_s, "Zeno\r\n");
    if (fullDisk) {
        QFile filler(folder + u"filler"_s);
        QVERIFY(filler.open(QIODevice::WriteOnly));
        const QByteArray block(1024, 'x');
        while (filler.write(block) == block.size() && filler.flush()) { }
    }

    // The store runs in a child, so that a size limit stays there.
    int channel[2];
    QCOMPARE(::pipe(channel), 0);
    const pid_t child = ::fork();
    QVERIFY(child >= 0);
    if (child == 0) {
        ::close(channel[0]);
        if (!fullDisk) {
            ::signal(SIGXFSZ, SIG_IGN);
            const rlimit limit{1, 1};
            ::setrlimit(RLIMIT_FSIZE, &limit);
        }
        QByteArray message = "stored";
        try {
            records::storeRecord(folder, 9, u"Ugo"_s);
        } catch (const QuizError &e) {
            message = e.message().toUtf8();
        }
        const bool sent
                = ::write(channel[1], message.constData(), message.size()) == message.size();
        ::_exit(sent ? 0 : 2);
    }
    ::close(channel[1]);
    QByteArray received;
    char buffer[512];
    for (ssize_t n; (n = ::read(channel[0], buffer, sizeof buffer)) > 0;)
        received.append(buffer, n);
    ::close(channel[0]);
    int status = 0;
    QCOMPARE(::waitpid(child, &status, 0), child);
    QVERIFY(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    const QString report = QString::fromUtf8(received);
    QVERIFY2(report.contains(folder), qPrintable(report));
    QVERIFY2(report.endsWith(qt_error_string(error)), qPrintable(report));
    QCOMPARE(bytesOf(folder + u"a.txt"_s), QByteArray("2\r\n"));
    QCOMPARE(bytesOf(folder + u"n.txt"_s), QByteArray("Zeno\r\n"));
}

void TestRecordFiles::relativeXdgDataHomeIsIgnored_data()
{
    QTest::addColumn<QByteArray>("xdg");
    QTest::addColumn<QString>("under");
    QTest::newRow("unset -> ~/.local/share") << QByteArray() << u"home/.local/share"_s;
    QTest::newRow("rel/data -> ~/.local/share") << QByteArray("rel/data") << u"home/.local/share"_s;
    QTest::newRow("absolute -> itself") << QByteArray("<base>/xdg") << u"xdg"_s;
}

// The XDG rules: a relative XDG_DATA_HOME is invalid and ignored.
void TestRecordFiles::relativeXdgDataHomeIsIgnored()
{
    QFETCH(QByteArray, xdg);
    QFETCH(QString, under);
    QTemporaryDir base;
    QVERIFY(base.isValid());
    const QByteArray oldHome = qgetenv("HOME");
    const QByteArray oldXdg = qgetenv("XDG_DATA_HOME");
    const QString oldCwd = QDir::currentPath();
    auto restore = qScopeGuard([&] {
        qputenv("HOME", oldHome);
        oldXdg.isNull() ? qunsetenv("XDG_DATA_HOME") : qputenv("XDG_DATA_HOME", oldXdg);
        QDir::setCurrent(oldCwd);
        QStandardPaths::setTestModeEnabled(true);
    });
    QStandardPaths::setTestModeEnabled(false);
    QVERIFY(QDir().mkpath(base.filePath(u"home"_s)));
    QVERIFY(QDir().mkpath(base.filePath(u"cwd"_s)));
    QVERIFY(QDir::setCurrent(base.filePath(u"cwd"_s)));
    qputenv("HOME", QFile::encodeName(base.filePath(u"home"_s)));
    if (xdg.isNull())
        qunsetenv("XDG_DATA_HOME");
    else
        qputenv("XDG_DATA_HOME", xdg.replace("<base>", QFile::encodeName(base.path())));

    const QString expected
            = base.filePath(under) + u'/' + QCoreApplication::applicationName() + u'/';
    QCOMPARE(records::dataDirectory(), expected);
    QVERIFY(QFileInfo(expected).isDir());
    QVERIFY(!QFileInfo::exists(base.filePath(u"cwd/rel"_s)));
    QCOMPARE(qgetenv("XDG_DATA_HOME"), xdg); // the environment is left as found
}

QTEST_MAIN(TestRecordFiles)
#include "tst_recordfiles.moc"
