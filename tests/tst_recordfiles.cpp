// SPDX-FileCopyrightText: 2026 The Quizzolo authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/errors.h"
#include "gamefixture.h"
#include "records/recordfiles.h"
#include "ui/guard.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QLockFile>
#include <QTemporaryDir>
#include <QTimer>
#include <csignal>
#include <functional>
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
    // Unlike Game::start, no question is scripted here, because the start is expected to end
    // before play begins.
    game.tk.scriptStart(u"Ugo"_s);
    // runGuarded gives true when the step ran to its end, so true is the bad case here. The notes
    // in angle brackets go back in place of a report: the caller's checks on the text then fail
    // and print them.
    if (runGuarded(game.tk, [&] { game.tavola.show(); }))
        return u"<the start did not fail>"_s;
    if (game.tk.endStatuses != QList<int>{1} || game.tk.boxes.last().kind != u"error")
        return u"<no error report with status 1>"_s;
    return game.tk.boxes.last().prompt;
}

// Runs body in a child process, so that a size limit or another user's
// identity stays there; what the body gave, or a note of what went wrong.
static QByteArray inChild(const std::function<QByteArray()> &body)
{
    int channel[2];
    // The pipe has to exist before the fork, so that both processes inherit its two ends.
    if (::pipe(channel) != 0)
        return "<no pipe>";
    const pid_t child = ::fork();
    if (child < 0)
        return "<no fork>";
    // The child works on a copy of the parent's memory: what the body changes through captured
    // references is lost when it exits. Only the bytes sent through the pipe come back.
    if (child == 0) {
        ::close(channel[0]);
        const QByteArray out = body();
        // One write carries the whole result; a shorter one makes the exit status 2, which the
        // parent reports as a failure. _exit then leaves without running the destructors and exit
        // handlers copied from the parent, which would otherwise clean up folders the parent still
        // uses.
        const bool sent = ::write(channel[1], out.constData(), out.size()) == out.size();
        ::_exit(sent ? 0 : 2);
    }
    ::close(channel[1]);
    QByteArray received;
    char buffer[512];
    // The loop ends when read gives 0, which needs every write end closed: hence the parent's own
    // close just before. Reading comes ahead of waitpid, since a child with more output than the
    // pipe holds would block in write and never exit.
    for (ssize_t n; (n = ::read(channel[0], buffer, sizeof buffer)) > 0;)
        received.append(buffer, n);
    ::close(channel[0]);
    int status = 0;
    // The status is decoded only once waitpid has returned this child. A child killed by a signal
    // fails WIFEXITED, and whatever it managed to send is kept behind the note.
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return "<the child failed> " + received;
    return received;
}

// What a start does with the folder: "record|holder" as it would show them,
// or the report of a failed start.
static QByteArray startShows(const QString &folder)
{
    try {
        // A pair given back by the recovery wins over the files: when the store could not be
        // finished, the files still hold the older pair.
        if (const auto pair = records::recoverPendingStore(folder))
            return (pair->record + u'|' + pair->holder).toUtf8();
        // Both files are made if missing before either is read, so a first game shows two empty
        // texts, that is a bare "|".
        records::ensureExists(records::recordPath(folder));
        records::ensureExists(records::holderPath(folder));
        return (records::readWhole(records::recordPath(folder)) + u'|'
                + records::readWhole(records::holderPath(folder)))
                .toUtf8();
    } catch (const QuizError &e) {
        // An exception cannot cross from a child process to its parent, so the failure becomes
        // text, marked so that it cannot pass for a pair.
        return "<the start failed> " + e.message().toUtf8();
    }
}

// A folder nested in base whose path, separator included, is `length`
// characters long; every part fits a file name.
static QString folderOfLength(const QString &base, int length)
{
    QString folder = base;
    // Each round adds a separator and a part, leaving one character for the final separator. With
    // a base of 10 characters and a length of 250, the first round has 239 to fill and adds 201,
    // the second has 38 and adds 38: 249, and the closing separator makes 250.
    while (length - folder.size() - 1 > 0) {
        const int remaining = length - int(folder.size()) - 1;
        int part = qMin(200, remaining - 1);
        // With 202 characters remaining, a part of 200 would leave 1, room for a separator with no
        // name after it. A part of 199 leaves 2 instead, and the next round adds "/c".
        if (remaining - (part + 1) == 1)
            --part; // never leave room for a bare separator only
        folder += u'/' + QString(part, u'c');
    }
    // A null string tells the caller that the folder could not be made.
    return QDir().mkpath(folder) ? folder + u'/' : QString();
}

// Qt Test runs each private slot as a test, in the order declared here, and takes the rows of a
// test from the slot of the same name ending in _data. init is no test: it runs before each test
// and again before each row, so rows do not see each other's files.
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
    void systemSettingNamesTheRecordFolder_data();
    void systemSettingNamesTheRecordFolder();
    void sharedFolderKeepsModesAndGroup();
    void readOnlyRecordFilesStillStart();
    void unfinishableStoreIsThePairInPlay();
    void lockIsTakenOverOnlyFromTheGone_data();
    void lockIsTakenOverOnlyFromTheGone();
    void oddJournalOrLockIsRefused_data();
    void oddJournalOrLockIsRefused();
    void fullDiskNeverShowsAMixedPair_data();
    void fullDiskNeverShowsAMixedPair();
    void storeProblemIsForetold_data();
    void storeProblemIsForetold();
    void startWarnsOfAStoreThatWillFail();

private:
    // Ends with a separator, so file names are simply appended to it; dir.chopped(1) is the same
    // folder without the separator, as needed to put something else in its place.
    QString dir;
};

void TestRecordFiles::init()
{
    // Tests that need the folder make it themselves with mkpath. That leaves
    // directoryThatCannotBeCreatedEndsTheStart free to put a regular file where the folder would
    // go.
    dir = freshDataDir();
}

void TestRecordFiles::dataDirectoryEndsWithSeparator()
{
    // The call creates the folder as well as naming it, which the isDir check below relies on:
    // nothing else here makes it.
    const QString found = records::dataDirectory();
    QCOMPARE(found, dir);
    QVERIFY(found.endsWith(u'/'));
    QVERIFY(QFileInfo(found).isDir());
}

void TestRecordFiles::readWholeKeepsEveryByte()
{
    QVERIFY(QDir().mkpath(dir));
    // Four pairs of bytes, 8 in all. A read that turned CR LF into LF would give 6 characters, so
    // the size check catches any translation of line ends.
    writeBytes(dir + u"a.txt"_s, "12\r\n\r\nzz");
    const QString text = records::readWhole(dir + u"a.txt"_s);
    QCOMPARE(text, u"12\r\n\r\nzz");
    QCOMPARE(text.size(), 8);
}

void TestRecordFiles::storeReplacesBothFiles()
{
    QVERIFY(QDir().mkpath(dir));
    // The second line shows that a store replaces the whole file and does not just overwrite its
    // start: afterwards nothing but "4\r\n" may remain.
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
    // The report names the folder without its closing separator, which is the path where the
    // regular file stands.
    QVERIFY2(report.contains(dir.chopped(1)), qPrintable(report));
    QVERIFY2(report.endsWith(u"al suo posto c'è un file"), qPrintable(report));
    QVERIFY(!game.form()->isVisible());
}

void TestRecordFiles::recordFileThatCannotBeOpenedEndsTheStart()
{
    // A folder named a.txt exists but cannot be opened as a file, not even by root, so the fault
    // works whoever runs the tests.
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
    // Six right answers beat the 5 on disk, so the end of the game really attempts a store.
    game.scoreRight(6);
    // The holder file turns into something that cannot be replaced.
    QVERIFY(QFile::remove(dir + u"n.txt"_s));
    // A regular file cannot be renamed over a folder, whatever the user's rights, so the step that
    // replaces the holder fails after the game has already started with good files.
    QVERIFY(QDir().mkpath(dir + u"n.txt"_s));

    game.tk.msgAnswers.enqueue(QMessageBox::Ok);
    // The countdown starts at 00:15:00, which is 900 seconds; 901 ticks carry it past its end,
    // where the result is judged and stored. The other tests that play a game to its end use the
    // same count.
    QVERIFY(!runGuarded(game.tk, [&] { game.ticks(901); }));
    QCOMPARE(game.tk.endStatuses, QList<int>{1});
    QCOMPARE(game.tk.boxes.last().kind, u"error");
    QVERIFY2(game.tk.boxes.last().prompt.contains(u"n.txt"),
             qPrintable(game.tk.boxes.last().prompt));
    QCOMPARE(bytesOf(dir + u"a.txt"_s), QByteArray("5\r\n"));
    // n.txt is a folder now, so it is not listed among the files. Any journal, lock or temporary
    // file left by the failed store would show up here, hidden ones included.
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
    // Two games in one process, each with its own toolkit and table, meet only in the record
    // folder. Both start before either finishes, so each has seen an empty record and the second
    // plays on with an outdated one.
    Game first, second;
    first.start(u"Primo"_s, 2, 3);
    second.start(u"Secondo"_s, 2, 3);
    first.scoreRight(firstScore);
    second.scoreRight(secondScore);

    first.tk.msgAnswers << QMessageBox::Ok << QMessageBox::Ok;
    // The first game ends completely before the second does. With scores 5 and 3, the second beats
    // the empty record it saw at its start but not the 5 now on disk, so the store has to compare
    // with the file afresh.
    first.ticks(901);
    second.tk.msgAnswers << QMessageBox::Ok << QMessageBox::Ok;
    second.ticks(901);

    const bool secondStored = secondScore > firstScore;
    // A game whose score is stored shows four boxes, and one that finds a higher record already
    // there shows three. Both still end with status 0: being beaten is no error.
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
    // Exactly as many blanks as a read takes in, so the 99 written after them falls just outside
    // the text that is compared.
    const QByteArray blanks(records::maxReadBytes, ' ');
    // An empty "shown" means that only the beginning of the caption is checked, because the rest
    // of it is NULs from the enlarged file.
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
        // Enlarging the file leaves a hole instead of writing 50 MB, so the row stays quick and
        // needs little disk space.
        QVERIFY(f.resize(50 * 1024 * 1024)); // the rest reads as NULs
    }
    Game game;
    game.start(u"Ugo"_s, 2, 3);
    const QString caption = lblpunti(game.form())->text();
    // The caption has one character for each byte read, NULs and blanks included, so its length
    // shows exactly where the reading stopped.
    QCOMPARE(caption.size(), records::maxReadBytes);
    if (shown.isEmpty())
        QVERIFY(caption.startsWith(QString::fromLatin1(head)));
    else
        QCOMPARE(caption, shown);

    game.scoreRight(score);
    game.tk.msgAnswers << QMessageBox::Ok << QMessageBox::Ok;
    game.ticks(901);
    QCOMPARE(game.tk.endStatuses, QList<int>{0});
    // The store replaces the file outright: of its 50 MB just the new number and its line end
    // remain.
    QCOMPARE(bytesOf(dir + u"a.txt"_s), QByteArray::number(score) + "\r\n");
}

void TestRecordFiles::nameKeepsItsFirstLine_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("kept");
    QTest::newRow("Anna LF Bruno -> Anna") << u"Anna\nBruno"_s << u"Anna"_s;
    QTest::newRow("Anna CR LF Bruno -> Anna") << u"Anna\r\nBruno"_s << u"Anna"_s;
    QTest::newRow("Anna CR Bruno -> Anna") << u"Anna\rBruno"_s << u"Anna"_s;
    // A break at the very start leaves an empty name. The game still starts, and its holder line
    // is then just CR LF.
    QTest::newRow("LF Anna -> empty") << u"\nAnna"_s << QString();
    // Blanks at both ends are kept, so the name is cut at a break but not trimmed. The G clef
    // takes two UTF-16 units, which must stay together.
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
    // Box 0 asked for the name and box 1 is the greeting, so the cut is already made when the name
    // is first used, not just when it is stored.
    QCOMPARE(game.tk.boxes.at(1).prompt, u' ' + kept + u" vediamo se sei un vero campione  "_s);
    QCOMPARE(lblnome1(game.form())->text(), kept);

    game.scoreRight(1);
    game.tk.msgAnswers << QMessageBox::Ok << QMessageBox::Ok;
    game.ticks(901);
    QCOMPARE(game.tk.endStatuses, QList<int>{0});
    // The file holds the name in the local 8-bit encoding, so the expected bytes are made with the
    // same conversion.
    QCOMPARE(bytesOf(dir + u"n.txt"_s), kept.toLocal8Bit() + "\r\n");
}

namespace {

bool makeSocket(const QString &path)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    const QByteArray native = QFile::encodeName(path);
    // The path needs room for its closing NUL as well, hence >= and not >. With the 108 bytes
    // Linux gives sun_path, 107 is the longest path that fits.
    if (fd < 0 || size_t(native.size()) >= sizeof addr.sun_path)
        return false;
    qstrcpy(addr.sun_path, native.constData());
    // Binding is what creates the socket file. Closing the descriptor does not remove it, so the
    // path is still there, with nobody listening, when the game starts.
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
    // The entry itself is a symbolic link, so the refusal has to judge what the link leads to. A
    // link to a regular file is accepted, as linkedRecordFileIsReadAndReplacedThrough shows.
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
    // No other end is ever opened for the FIFO, so an attempt to read it would stop the whole test
    // program here instead of failing one check.
    const QString report = failedStart(game);
    QVERIFY2(report.contains(path), qPrintable(report));
    QVERIFY2(report.contains(reason), qPrintable(report));
    QVERIFY(!game.form()->isVisible());
}

void TestRecordFiles::linkedRecordFileIsReadAndReplacedThrough()
{
    // The target lies in a folder of its own, so a store has to follow the link and replace the
    // file there, not beside the link.
    QTemporaryDir elsewhere;
    QVERIFY(elsewhere.isValid());
    const QString target = elsewhere.filePath(u"record"_s);
    writeBytes(target, "3\r\n");
    QVERIFY(QDir().mkpath(dir));
    QVERIFY(QFile::link(target, dir + u"a.txt"_s));

    Game game;
    game.start(u"Ugo"_s, 2, 3);
    QCOMPARE(lblpunti(game.form())->text(), u"3\r\n");
    game.scoreRight(4);
    game.tk.msgAnswers << QMessageBox::Ok << QMessageBox::Ok;
    game.ticks(901);
    QCOMPARE(game.tk.endStatuses, QList<int>{0});
    // Renaming a new file onto the link would put a regular file in its place and leave the target
    // at 3. The two checks together rule that out.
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
    // Three beats the stored 2, so the store gets as far as asking for the lock.
    game.scoreRight(3);
    game.tk.msgAnswers.enqueue(QMessageBox::Ok);
    QElapsedTimer clock;
    clock.start();
    QVERIFY(!runGuarded(game.tk, [&] { game.ticks(901); }));
    QVERIFY2(clock.elapsed() < 5000, "waited for a lock nobody holds");
    QCOMPARE(game.tk.endStatuses, QList<int>{1});
    const QString report = game.tk.boxes.last().prompt;
    QVERIFY2(report.contains(dir + u"record.lock"_s), qPrintable(report));
    QVERIFY2(report.contains(u"al suo posto c'è una cartella\nIl record non è stato registrato."),
             qPrintable(report));
    // A lock that is really held is reported as another copy of the game ("un'altra copia del
    // gioco"). That wording here would send the player looking for a program that is not running.
    QVERIFY2(!report.contains(u"copia"), qPrintable(report));
    QCOMPARE(bytesOf(dir + u"a.txt"_s), QByteArray("2\r\n"));
    QCOMPARE(bytesOf(dir + u"n.txt"_s), QByteArray("Zeno\r\n"));
}

void TestRecordFiles::failedWriteGivesTheSystemsReason_data()
{
    QTest::addColumn<bool>("fullDisk");
    QTest::addColumn<int>("error");
    // The two rows fail in different ways: the limit stops files from growing in an ordinary
    // folder, without any special rights, while the tmpfs really has no space left.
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
    // The mount is tried only in the full-disk row, so the other row also runs without root.
    if (fullDisk
        && ::mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs", 0, "size=64k") != 0)
        QSKIP("cannot mount a tmpfs here (needs root)");
    // Declared after base, so it runs first on the way out: the tmpfs is gone before base removes
    // its folder. It also runs when a check fails and returns early.
    auto unmount = qScopeGuard([&] {
        if (fullDisk)
            ::umount(QFile::encodeName(folder).constData());
    });
    // The old pair goes in before the filler, while there is still room for it.
    writeBytes(folder + u"a.txt"_s, "2\r\n");
    writeBytes(folder + u"n.txt"_s, "Zeno\r\n");
    if (fullDisk) {
        QFile filler(folder + u"filler"_s);
        QVERIFY(filler.open(QIODevice::WriteOnly));
        const QByteArray block(1024, 'x');
        // QFile buffers what it is given, so the flush is what makes a full disk show in the round
        // where it happens. The loop ends at the first write or flush that fails.
        while (filler.write(block) == block.size() && filler.flush()) { }
    }

    // The store runs in a child, so that a size limit stays there.
    const QByteArray received = inChild([&] {
        // By default SIGXFSZ kills the process at the limit. Ignored, it lets the write fail with
        // EFBIG, the error whose text is expected. The limit concerns files, not pipes, so inChild
        // can still send the answer back.
        if (!fullDisk) {
            ::signal(SIGXFSZ, SIG_IGN);
            const rlimit limit{1, 1};
            ::setrlimit(RLIMIT_FSIZE, &limit);
        }
        try {
            records::storeRecord(folder, 9, u"Ugo"_s);
        } catch (const QuizError &e) {
            return e.message().toUtf8();
        }
        return QByteArray("stored");
    });

    const QString report = QString::fromUtf8(received);
    QVERIFY2(report.contains(folder), qPrintable(report));
    // The system's own text for the error, then on a new line what it means for the player: the
    // record was not stored.
    QVERIFY2(report.contains(qt_error_string(error) + u"\nIl record non è stato registrato."_s),
             qPrintable(report));
    QCOMPARE(bytesOf(folder + u"a.txt"_s), QByteArray("2\r\n"));
    QCOMPARE(bytesOf(folder + u"n.txt"_s), QByteArray("Zeno\r\n"));
}

void TestRecordFiles::relativeXdgDataHomeIsIgnored_data()
{
    QTest::addColumn<QByteArray>("xdg");
    QTest::addColumn<QString>("under");
    // A null value stands for an unset variable, and "<base>" for the temporary folder, whose path
    // is not known until the test runs.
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
    // HOME, XDG_DATA_HOME, the current folder and the test mode belong to the whole process, so
    // they are put back even when a check returns early. Otherwise later tests could work in the
    // real home folder.
    auto restore = qScopeGuard([&] {
        qputenv("HOME", oldHome);
        // A null value means that the variable was not set, so it is removed again. Setting it to
        // an empty text would leave a different environment.
        oldXdg.isNull() ? qunsetenv("XDG_DATA_HOME") : qputenv("XDG_DATA_HOME", oldXdg);
        QDir::setCurrent(oldCwd);
        QStandardPaths::setTestModeEnabled(true);
    });
    // In test mode Qt answers with its own folders under ~/.qttest and does not look at
    // XDG_DATA_HOME, so the rule could not be seen at work.
    QStandardPaths::setTestModeEnabled(false);
    QVERIFY(QDir().mkpath(base.filePath(u"home"_s)));
    QVERIFY(QDir().mkpath(base.filePath(u"cwd"_s)));
    // A relative path would be taken from the current folder. Standing in cwd makes such a mistake
    // visible as cwd/rel, which is checked for below.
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
    // The replace above changed xdg in place, so the absolute row compares with the expanded path
    // and not with the "<base>" text.
    QCOMPARE(qgetenv("XDG_DATA_HOME"), xdg); // the environment is left as found
}

void TestRecordFiles::systemSettingNamesTheRecordFolder_data()
{
    QTest::addColumn<QStringList>("configs"); // one file's text per configuration folder
    QTest::addColumn<QString>("expected"); // "<own>": the player's own folder
    QTest::newRow("no file -> own folder") << QStringList{QString()} << u"<own>"_s;
    QTest::newRow("RecordFolder=<base>/classe -> it")
            << QStringList{u"RecordFolder=<base>/classe\n"_s} << u"<base>/classe/"_s;
    QTest::newRow("empty RecordFolder -> own folder")
            << QStringList{u"RecordFolder=\n"_s} << u"<own>"_s;
    // A file that exists but has no RecordFolder does not end the search: the next folder of the
    // list is still asked.
    QTest::newRow("first folder without it, second with it -> the second")
            << QStringList{u"[Altro]\nx=1\n"_s, u"RecordFolder=<base>/lab\n"_s} << u"<base>/lab/"_s;
    QTest::newRow("both set -> the first")
            << QStringList{u"RecordFolder=<base>/uno\n"_s, u"RecordFolder=<base>/due\n"_s}
            << u"<base>/uno/"_s;
    // A relative folder is an error and not a reason to fall back: the administrator's mistake is
    // reported instead of quietly giving each player a separate record.
    QTest::newRow("relative -> refused") << QStringList{u"RecordFolder=classe\n"_s} << u"<error>"_s;
}

// An administrator shares one record among every user of the computer.
void TestRecordFiles::systemSettingNamesTheRecordFolder()
{
    QFETCH(QStringList, configs);
    QFETCH(QString, expected);
    QTemporaryDir base;
    QVERIFY(base.isValid());
    QStringList dirs;
    // One folder for each entry, etc0, etc1 and so on, joined with colons in the same order, which
    // is their order of precedence. A null text leaves its folder unmade, so a listed folder that
    // does not exist is covered too.
    for (int i = 0; i < configs.size(); ++i) {
        const QString config = base.filePath(u"etc%1"_s.arg(i));
        dirs << config;
        if (configs[i].isNull())
            continue;
        QVERIFY(QDir().mkpath(config + u"/Quizzolo"_s));
        writeBytes(config + u"/Quizzolo/Quizzolo.conf"_s,
                   configs[i].replace(u"<base>"_s, base.path()).toUtf8());
    }
    qputenv("XDG_CONFIG_DIRS", QFile::encodeName(dirs.join(u':')));
    if (expected == u"<error>") {
        QVERIFY_THROWS_EXCEPTION(QuizError, records::dataDirectory());
        return;
    }
    const QString found = records::dataDirectory();
    // "<own>" stands for the folder that init prepared. Other expected paths end with a separator
    // although the setting is written without one.
    QCOMPARE(found, expected == u"<own>" ? dir : expected.replace(u"<base>"_s, base.path()));
    QVERIFY(QFileInfo(found).isDir());
}

// A class's shared folder (setgid, group-writable files, umask 022): after a
// pupil's store the files keep their mode and group, so every pupil of the
// group can go on storing; a new file there is group-writable.
void TestRecordFiles::sharedFolderKeepsModesAndGroup()
{
    QTemporaryDir base;
    QVERIFY(base.isValid());
    const QString folder = base.path() + u"/classe/"_s;
    QVERIFY(QDir().mkpath(folder));
    // Set with chmod because the mode of a folder made by mkpath is cut by the umask. The 2 in
    // front is setgid: new files inside take the folder's group.
    QCOMPARE(::chmod(QFile::encodeName(folder).constData(), 02775), 0);
    // With this mask a file created with mode 0666 ends up 0644. The 0664 expected below therefore
    // has to be set on purpose, not inherited from the process.
    const mode_t oldMask = ::umask(022);
    auto restore = qScopeGuard([&] { ::umask(oldMask); });
    const auto modeOf = [](const QString &path) {
        struct stat st;
        // The mask 07777 keeps the permission bits together with setuid, setgid and sticky, and
        // drops the file type. A failed stat gives -1, which equals no mode.
        return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
    };
    const auto groupOf = [](const QString &path) {
        struct stat st;
        return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_gid) : -1;
    };

    // New files, as the first start makes them: group-writable.
    records::ensureExists(records::recordPath(folder));
    records::ensureExists(records::holderPath(folder));
    QCOMPARE(modeOf(records::recordPath(folder)), 0664);
    QCOMPARE(records::storeRecord(folder, 3, u"Ada"_s), records::StoreOutcome::Stored);
    QCOMPARE(modeOf(records::recordPath(folder)), 0664);
    QCOMPARE(modeOf(records::holderPath(folder)), 0664);

    // A mode and a group someone chose are kept by the next store.
    QCOMPARE(::chmod(QFile::encodeName(records::recordPath(folder)).constData(), 0660), 0);
    // Root can give a file to any group, so it picks a number unlike the folder's own group. Other
    // users keep their own group, and for them the check merely confirms that it did not change.
    const int group = geteuid() == 0 ? 12345 : int(getegid());
    if (geteuid() == 0)
        QCOMPARE(::chown(QFile::encodeName(records::holderPath(folder)).constData(), uid_t(-1),
                         gid_t(group)),
                 0);
    // A replacement made as a new file would start with the folder's group and a default mode. The
    // store has to carry both over from the old file, as 0660 and the chosen group show below.
    QCOMPARE(records::storeRecord(folder, 4, u"Bea"_s), records::StoreOutcome::Stored);
    QCOMPARE(bytesOf(records::recordPath(folder)), QByteArray("4\r\n"));
    QCOMPARE(modeOf(records::recordPath(folder)), 0660);
    QCOMPARE(groupOf(records::holderPath(folder)), group);
}

// Another pupil's files may be read-only to this one: a start only reads.
// Root writes through modes, so as root the start runs as nobody.
void TestRecordFiles::readOnlyRecordFilesStillStart()
{
    QTemporaryDir base;
    QVERIFY(base.isValid());
    // QTemporaryDir makes its folder for the owner alone. Without this, nobody could not even
    // reach the files, and the start would fail for a reason other than their modes.
    QCOMPARE(::chmod(QFile::encodeName(base.path()).constData(), 0755), 0);
    const QString folder = base.path() + u'/';
    writeBytes(folder + u"a.txt"_s, "7\r\n");
    writeBytes(folder + u"n.txt"_s, "Zeno\r\n");
    QCOMPARE(::chmod(QFile::encodeName(folder + u"a.txt"_s).constData(), 0444), 0);
    QCOMPARE(::chmod(QFile::encodeName(folder + u"n.txt"_s).constData(), 0444), 0);

    const QByteArray received = inChild([&] {
        // The group is given up first: once the user is no longer root, setgid would be refused.
        // The change cannot be undone, which is why it happens in a child.
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0))
            return QByteArray("<cannot become nobody>");
        return startShows(folder);
    });
    QCOMPARE(received, QByteArray("7\r\n|Zeno\r\n"));
}

// A store whose journal is in place but that this start cannot finish (here:
// no byte can be written): the start plays with the pair it meant to write,
// and the first start that can, finishes it.
void TestRecordFiles::unfinishableStoreIsThePairInPlay()
{
    QVERIFY(QDir().mkpath(dir));
    writeBytes(dir + u"a.txt"_s, "5\r\n");
    writeBytes(dir + u"n.txt"_s, "Zeno\r\n");
    // Each text in the journal is preceded by its length in bytes: 3 for "9\r\n" and 5 for
    // "Ugo\r\n". The END line closes it, so this is a complete journal of a store that got no
    // further.
    writeBytes(dir + u"record.journal"_s, "QUIZZOLO RECORD JOURNAL 1\n3\n9\r\n5\nUgo\r\nEND\n");

    const QByteArray received = inChild([&] {
        ::signal(SIGXFSZ, SIG_IGN);
        // A limit of 0 stops any file from growing, so even the first byte of a replacement fails.
        // Reading still works, and so does the pipe that brings back the answer.
        const rlimit limit{0, 0};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        return startShows(dir);
    });
    // The pair comes from the journal, while the files still say 5 and Zeno. Showing the files
    // instead would change the record between this start and the one that finishes the store.
    QCOMPARE(received, QByteArray("9\r\n|Ugo\r\n"));
    // On disk, still one store's pair, and the journal waits.
    QCOMPARE(bytesOf(dir + u"a.txt"_s), QByteArray("5\r\n"));
    QCOMPARE(bytesOf(dir + u"n.txt"_s), QByteArray("Zeno\r\n"));
    QVERIFY(QFileInfo::exists(dir + u"record.journal"_s));

    // A start that can write finishes it.
    Game game;
    // The recovery comes before the record is read for the window, so the caption already shows 9
    // and the journal is gone before play.
    game.start(u"Bea"_s, 2, 3);
    QCOMPARE(lblpunti(game.form())->text(), u"9\r\n");
    QCOMPARE(bytesOf(dir + u"a.txt"_s), QByteArray("9\r\n"));
    QCOMPARE(bytesOf(dir + u"n.txt"_s), QByteArray("Ugo\r\n"));
    QVERIFY(!QFileInfo::exists(dir + u"record.journal"_s));
}

void TestRecordFiles::lockIsTakenOverOnlyFromTheGone_data()
{
    QTest::addColumn<QString>("holder");
    QTest::addColumn<int>("ageSeconds");
    QTest::addColumn<bool>("takenOver");
    // An empty lock names no holder, so its age alone decides: a new one may belong to a copy that
    // has created it but not yet filled it in.
    QTest::newRow("empty lock, 10 s old -> taken over") << u"empty"_s << 10 << true;
    QTest::newRow("empty lock, new -> waited for") << u"empty"_s << 0 << false;
    QTest::newRow("live process here, 1 h old -> waited for") << u"live"_s << 3600 << false;
    QTest::newRow("process gone here, new -> taken over") << u"gone"_s << 0 << true;
    QTest::newRow("another computer, 1 min old -> waited for") << u"elsewhere"_s << 60 << false;
    // A process on another computer cannot be looked up from here, so age decides there too: one
    // minute is waited for, eleven (660 seconds) are not. On this computer a live holder keeps its
    // lock even after an hour.
    QTest::newRow("another computer, 11 min old -> taken over") << u"elsewhere"_s << 660 << true;
}

// A lock is never broken by age while its holder may be storing: only a
// holder known to be gone gives it up. The wait is bounded and its report
// names the holder.
void TestRecordFiles::lockIsTakenOverOnlyFromTheGone()
{
    QFETCH(QString, holder);
    QFETCH(int, ageSeconds);
    QFETCH(bool, takenOver);
    QVERIFY(QDir().mkpath(dir));
    writeBytes(dir + u"a.txt"_s, "2\r\n");
    writeBytes(dir + u"n.txt"_s, "Zeno\r\n");
    const QString lockPath = dir + u"record.lock"_s;

    QLockFile live(lockPath);
    if (holder == u"empty") {
        writeBytes(lockPath, QByteArray());
    } else if (holder == u"gone") {
        // The child leaves through _exit, so the QLockFile destructor, which would remove the
        // file, does not run. What remains is a lock naming a process that no longer exists.
        const pid_t child = ::fork();
        if (child == 0) {
            QLockFile lock(lockPath);
            ::_exit(lock.tryLock(0) ? 0 : 1); // gone without unlocking
        }
        int status = 0;
        // Waiting also clears the finished child from the process table. Until then its number
        // would still count as an existing process, and the lock would look held.
        QCOMPARE(::waitpid(child, &status, 0), child);
        QVERIFY(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    } else {
        // The file a live copy wrote, but no kernel lock with it: as on a
        // network folder whose locks are not shared between computers.
        QVERIFY(live.tryLock(0));
        // Unlocking deletes the file, so its content is read first and written back afterwards.
        // The third line is the computer's name, which the "elsewhere" row replaces.
        QList<QByteArray> lines = bytesOf(lockPath).split('\n');
        live.unlock();
        QVERIFY(lines.size() >= 3);
        if (holder == u"elsewhere")
            lines[2] = "altro-computer";
        writeBytes(lockPath, lines.join('\n'));
    }
    QFile lockFile(lockPath);
    QVERIFY(lockFile.open(QIODevice::ReadWrite));
    // Set after the last write, since writing would make the file new again. The age is taken from
    // the modification time.
    QVERIFY(lockFile.setFileTime(QDateTime::currentDateTime().addSecs(-ageSeconds),
                                 QFileDevice::FileModificationTime));
    lockFile.close();

    const int oldWait = records::lockWaitMs;
    // Half a second is enough to see that a lock is waited for, and keeps those rows short. The
    // setting is shared by the whole program, so the guard restores it for the tests that follow.
    records::lockWaitMs = 500;
    auto restore = qScopeGuard([&] { records::lockWaitMs = oldWait; });
    QString report;
    try {
        QCOMPARE(records::storeRecord(dir, 3, u"Ugo"_s), records::StoreOutcome::Stored);
    } catch (const QuizError &e) {
        report = e.message();
    }
    // An empty report means that the store went through, so it must be empty exactly in the rows
    // where the lock may be taken over.
    QVERIFY2(report.isEmpty() == takenOver, qPrintable(report));
    if (takenOver) {
        QCOMPARE(bytesOf(dir + u"a.txt"_s), QByteArray("3\r\n"));
        return;
    }
    QCOMPARE(bytesOf(dir + u"a.txt"_s), QByteArray("2\r\n"));
    QVERIFY2(report.contains(u"un'altra copia del gioco"), qPrintable(report));
    QVERIFY2(report.endsWith(u"Il record non è stato registrato."), qPrintable(report));
    // The "live" lock was written by this very process, so its own number is the one the report
    // has to give.
    if (holder == u"live")
        QVERIFY2(report.contains(u"processo %1"_s.arg(QCoreApplication::applicationPid())),
                 qPrintable(report));
    if (holder == u"elsewhere")
        QVERIFY2(report.contains(u"«altro-computer»"), qPrintable(report));
}

void TestRecordFiles::oddJournalOrLockIsRefused_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("FIFO at record.journal -> refused, no hang") << u"record.journal"_s;
    QTest::newRow("FIFO at record.lock -> refused, no hang") << u"record.lock"_s;
}

// Neither is opened when it is not a regular file: a FIFO would hang the game.
void TestRecordFiles::oddJournalOrLockIsRefused()
{
    QFETCH(QString, name);
    QVERIFY(QDir().mkpath(dir));
    writeBytes(dir + u"a.txt"_s, "2\r\n");
    writeBytes(dir + u"n.txt"_s, "Zeno\r\n");
    // Just one of the two places is odd in each row, and 3 would beat the stored 2, so nothing but
    // the FIFO can stop the store.
    QCOMPARE(::mkfifo(QFile::encodeName(dir + name).constData(), 0644), 0);
    QElapsedTimer clock;
    clock.start();
    QString report;
    try {
        records::storeRecord(dir, 3, u"Ugo"_s);
    } catch (const QuizError &e) {
        report = e.message();
    }
    QVERIFY2(clock.elapsed() < 5000, "waited on a FIFO");
    QVERIFY2(report.contains(dir + name), qPrintable(report));
    QVERIFY2(report.contains(u"FIFO"), qPrintable(report));
    QCOMPARE(bytesOf(dir + u"a.txt"_s), QByteArray("2\r\n"));
}

void TestRecordFiles::fullDiskNeverShowsAMixedPair_data()
{
    QTest::addColumn<bool>("firstGame");
    QTest::addColumn<int>("freeBlocks");
    // Nine amounts of free space, from 0 to 8 blocks, for a first and a later game: 18 rows. Each
    // extra block lets the store get a little further, so the failure falls on different steps.
    for (int free = 0; free <= 8; ++free) {
        QTest::addRow("first game, %d free blocks -> one pair, starts", free) << true << free;
        QTest::addRow("later game, %d free blocks -> one pair, starts", free) << false << free;
    }
}

// A quota-full home or a full disk: whatever step of a store fails, every
// start shows one store's pair and starts; once space is back, a store the
// journal holds is finished.
void TestRecordFiles::fullDiskNeverShowsAMixedPair()
{
    QFETCH(bool, firstGame);
    QFETCH(int, freeBlocks);
    QTemporaryDir base;
    QVERIFY(base.isValid());
    const QString folder = base.path() + u'/';
    if (::mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs", 0, "size=128k") != 0)
        QSKIP("cannot mount a tmpfs here (needs root)");
    auto unmount = qScopeGuard([&] { ::umount(QFile::encodeName(folder).constData()); });
    // In a first game there are no files yet, so the old pair is two empty texts and "before"
    // comes out as a bare "|".
    const QByteArray oldRecord = firstGame ? QByteArray() : QByteArray("5\r\n");
    const QByteArray oldHolder = firstGame ? QByteArray() : QByteArray("Zeno\r\n");
    if (!firstGame) {
        writeBytes(folder + u"a.txt"_s, oldRecord);
        writeBytes(folder + u"n.txt"_s, oldHolder);
    }
    // Filled, then as many 4 KB blocks given back as the row says.
    const QString fillerPath = folder + u"filler"_s;
    {
        QFile filler(fillerPath);
        QVERIFY(filler.open(QIODevice::WriteOnly));
        const QByteArray block(4096, 'x');
        while (filler.write(block) == block.size() && filler.flush()) { }
        filler.close();
        // Cuts the filler to whole blocks, less those to free. A filler of 30 blocks with 3 to
        // free shrinks to 27 * 4096 = 110592 bytes. The lower bound of 0 keeps the size from going
        // negative.
        QVERIFY(filler.resize(qMax<qint64>(0, (filler.size() / 4096 - freeBlocks) * 4096)));
    }

    const auto start = [&] { return startShows(folder); };
    const QByteArray before = oldRecord + '|' + oldHolder;
    const QByteArray after = "9\r\n|Ugo\r\n";
    // A start on the full disk has to work as well, before any store has been tried.
    QCOMPARE(start(), before);
    bool stored = true;
    try {
        records::storeRecord(folder, 9, u"Ugo"_s);
    } catch (const QuizError &e) {
        stored = false;
        QVERIFY2(e.message().contains(u"Il record"), qPrintable(e.message()));
    }
    const QByteArray shown = start();
    // A store that reported success must show the new pair. One that failed may show either: the
    // old pair if it stopped before its journal was complete, the new one if it stopped after. A
    // mix such as the new score with the old holder matches neither.
    QVERIFY2(shown == after || (!stored && shown == before), shown.constData());

    QVERIFY(QFile::remove(fillerPath));
    const QByteArray freed = start();
    QCOMPARE(freed, shown); // the pair in play is the one finished
    // Now the files themselves are read, not what a start says: with space available, the start
    // just made must have carried the journal's pair over to them.
    QCOMPARE(bytesOf(folder + u"a.txt"_s) + '|' + bytesOf(folder + u"n.txt"_s), freed);
}

void TestRecordFiles::storeProblemIsForetold_data()
{
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QString>("warning"); // a piece of it; empty: no warning
    QTest::addColumn<QString>("storeSays"); // a piece of the failed store's report
    QTest::newRow("own folder -> no warning, stored") << u"own"_s << QString() << QString();
    QTest::newRow("folder of another user -> not writable, not stored")
            << u"foreign"_s << u"non si può scrivere: "_s + qt_error_string(EACCES)
            << qt_error_string(EACCES);
    QTest::newRow("read-only disk -> read-only, not stored")
            << u"readonly"_s << u"non si può scrivere: "_s + qt_error_string(EROFS)
            << qt_error_string(EROFS);
    QTest::newRow("full disk -> full, not stored")
            << u"full"_s << u"è pieno"_s << qt_error_string(ENOSPC);
    // The short names still fit: 4080 + 5 for a.txt is 4085, below the 4096 bytes Linux allows for
    // a path. So the old pair can be written there, although the store is refused.
    QTest::newRow("4080-character folder -> too long, not stored")
            << u"long"_s << u"(4080 caratteri) è troppo lungo"_s << u"è troppo lungo"_s;
    QTest::newRow("sticky folder, another's files -> not replaceable, not stored")
            << u"sticky"_s << u"è di un altro utente"_s << u"è di un altro utente"_s;
}

// What a start foretells of a store agrees with what the store then does:
// a warning for each store that will fail, with its reason, and none for
// one that succeeds.
void TestRecordFiles::storeProblemIsForetold()
{
    QFETCH(QString, setup);
    QFETCH(QString, warning);
    QFETCH(QString, storeSays);
    const bool root = ::geteuid() == 0;
    // These three need a mount or files owned by a different user. The "foreign" row does without
    // root, by taking away its own right to write.
    if ((setup == u"readonly" || setup == u"full" || setup == u"sticky") && !root)
        QSKIP("needs root: a mount, or a second user");
    QTemporaryDir base;
    QVERIFY(base.isValid());
    // Opens the temporary folder to other users, so that the child, once it is nobody, can reach
    // the folder inside.
    QCOMPARE(::chmod(QFile::encodeName(base.path()).constData(), 0755), 0);
    QString folder = base.path() + u"/classe/"_s;
    if (setup == u"long")
        folder = folderOfLength(base.path(), 4080);
    QVERIFY(QDir().mkpath(folder));
    const QByteArray native = QFile::encodeName(folder);
    const bool tmpfs = setup == u"readonly" || setup == u"full";
    if (tmpfs)
        QCOMPARE(::mount("tmpfs", native.constData(), "tmpfs", 0, "size=64k"), 0);
    auto unmount = qScopeGuard([&] {
        if (tmpfs)
            ::umount(native.constData());
    });
    writeBytes(folder + u"a.txt"_s, "5\r\n");
    writeBytes(folder + u"n.txt"_s, "Zeno\r\n");
    bool asNobody = false;
    if (setup == u"foreign") {
        QCOMPARE(::chmod(native.constData(), 0755), 0);
        // Two ways to the same EACCES: as root, the child becomes nobody, for whom 0755 gives no
        // right to write; otherwise the owner removes that right from the folder with 0555.
        asNobody = root;
        if (!root)
            QCOMPARE(::chmod(native.constData(), 0555), 0);
    } else if (setup == u"readonly") {
        // Remounted read-only just now, because the old pair had to be written first.
        QCOMPARE(::mount("tmpfs", native.constData(), "tmpfs", MS_REMOUNT | MS_RDONLY, "size=64k"),
                 0);
    } else if (setup == u"full") {
        QFile filler(folder + u"filler"_s);
        QVERIFY(filler.open(QIODevice::WriteOnly));
        const QByteArray block(4096, 'x');
        while (filler.write(block) == block.size() && filler.flush()) { }
    } else if (setup == u"sticky") {
        // In a sticky folder anyone may create files, but only the owner of a file or of the
        // folder, or root, may rename or delete it. The child, as nobody, can thus write new files
        // but not put them in place of root's.
        QCOMPARE(::chmod(native.constData(), 01777), 0);
        asNobody = true;
    }

    const QByteArray received = inChild([&] {
        if (asNobody && (::setgid(65534) != 0 || ::setuid(65534) != 0))
            return QByteArray("<cannot become nobody>");
        ::signal(SIGXFSZ, SIG_IGN);
        // The forecast is taken before the store, on the same folder and as the same user. The bar
        // separates it from what the store then did.
        QString told = records::storeProblem(folder) + u'|';
        try {
            told += records::storeRecord(folder, 9, u"Ugo"_s) == records::StoreOutcome::Stored
                    ? u"stored"_s
                    : u"beaten"_s;
        } catch (const QuizError &e) {
            told += u"failed: "_s + e.message();
        }
        return told.toUtf8();
    });
    const QString told = QString::fromUtf8(received);
    const QString foretold = told.section(u'|', 0, 0);
    // Everything after the first bar, so a bar inside the store's own report would not cut it
    // short.
    const QString done = told.section(u'|', 1);
    if (warning.isEmpty()) {
        // Nothing ahead of the bar and "stored" after it: no warning was given, and the store went
        // through.
        QCOMPARE(told, u"|stored"_s);
        return;
    }
    QVERIFY2(foretold.contains(warning), qPrintable(told));
    QVERIFY2(done.startsWith(u"failed: "_s) && done.contains(storeSays)
                     && done.endsWith(u"Il record non è stato registrato."_s),
             qPrintable(told));
    // "Impossibile eliminare" reports a file that could not be deleted. A failed clean-up must not
    // appear in place of, or next to, the reason why the store failed.
    QVERIFY2(!done.contains(u"Impossibile eliminare"_s), qPrintable(told));
}

// The player learns at start, before fifteen minutes of play, that a record
// cannot be kept; the countdown waits while the warning is open, and the
// game then plays as usual. The folder comes from the computer's setting.
void TestRecordFiles::startWarnsOfAStoreThatWillFail()
{
    QTemporaryDir base;
    QVERIFY(base.isValid());
    const QString folder = folderOfLength(base.path(), 4080);
    QVERIFY(!folder.isEmpty());
    QVERIFY(QDir().mkpath(base.path() + u"/conf/Quizzolo"_s));
    writeBytes(base.path() + u"/conf/Quizzolo/Quizzolo.conf"_s,
               "[General]\nRecordFolder=" + QFile::encodeName(folder) + '\n');
    qputenv("XDG_CONFIG_DIRS", QFile::encodeName(base.path() + u"/conf"_s));

    Game game;
    game.tk.scriptStart(u"Ugo"_s);
    // Game::start queues no answer for a message box, so the script is written out here: the extra
    // Ok closes the warning.
    game.tk.msgAnswers.enqueue(QMessageBox::Ok);
    game.tk.scriptQuestion(2, 3);
    // The name box, the greeting, then the warning, during which the clock
    // is looked at.
    bool clockWaited = false;
    // Each hook sets the one for the box after it, so the innermost runs during the third box. It
    // looks at the timer while the warning is still open, when a running countdown would be using
    // up the player's time.
    game.tk.duringNextBox = [&] {
        game.tk.duringNextBox = [&] {
            game.tk.duringNextBox = [&] { clockWaited = !Timer1(game.form())->isActive(); };
        };
    };
    game.tavola.show();
    QVERIFY(game.tk.unexpected.isEmpty());
    QCOMPARE(game.tk.boxes.size(), 3);
    const FakeToolkit::Box warning = game.tk.boxes[2];
    QVERIFY2(warning.prompt.startsWith(u"Attenzione: il record di questa partita non potrà "
                                       "essere registrato.\nIl percorso della cartella «"_s),
             qPrintable(warning.prompt));
    QVERIFY(warning.prompt.endsWith(u"(4080 caratteri) è troppo lungo per i file del record."_s));
    QCOMPARE(warning.icon, QMessageBox::Warning);
    QCOMPARE(warning.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    QVERIFY(clockWaited);
    // Once the warning is closed the timer runs, and the full 00:15:00 is still on the clock.
    QVERIFY(Timer1(game.form())->isActive());
    QCOMPARE(lblconto(game.form())->text(), u"00:15:00");
    // The start could still create and read the empty a.txt, whose path is short enough. A folder
    // too long for a store does not keep the game from being played.
    QCOMPARE(bytesOf(folder + u"a.txt"_s), QByteArray());

    // A whole game, then the record's fate in the right words.
    game.scoreRight(3);
    // One answer only: after a store that fails, the next box is the error report, and no
    // congratulation is scripted.
    game.tk.msgAnswers.enqueue(QMessageBox::Ok);
    QVERIFY(!runGuarded(game.tk, [&] { game.ticks(901); }));
    QCOMPARE(game.tk.endStatuses, QList<int>{1});
    QVERIFY2(game.tk.boxes.last().prompt.contains(u"è troppo lungo per i file del record\nIl "
                                                  "record non è stato registrato."_s),
             qPrintable(game.tk.boxes.last().prompt));
}

QTEST_MAIN(TestRecordFiles)
#include "tst_recordfiles.moc"
