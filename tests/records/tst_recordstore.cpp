// SPDX-FileCopyrightText: 2026 The Quizzolo authors
// SPDX-License-Identifier: GPL-3.0-or-later

// The record files without a window: where they are, how a start reads
// them, how a store replaces them, and what a start foretells of a store.

#include "recordhelpers.h"
#include "records/folderhandle.h"
#include "records/folderreport.h"
#include "records/recordview.h"
#include "rootrows.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QScopeGuard>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <fcntl.h>
#include <grp.h>
#include <linux/fs.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// When a process started, in clock ticks since boot, as a game records it
// in its lock.
// A share for a test as root: a ramfs (the server's disk) bind-mounted on a
// folder (the share's mount point) at will; both unmounted when it goes.
class ShareMount
{
public:
    explicit ShareMount(const QString &base)
        : server(base + u"/server"_s), share(base + u"/share"_s)
    {
        m_ready = QDir().mkpath(server) && QDir().mkpath(share)
                && ::mount("ramfs", QFile::encodeName(server).constData(), "ramfs", 0, nullptr)
                        == 0;
    }
    ~ShareMount()
    {
        if (m_mounted)
            unmount();
        if (m_ready)
            ::umount(QFile::encodeName(server).constData());
    }
    ShareMount(const ShareMount &) = delete;
    ShareMount &operator=(const ShareMount &) = delete;

    bool ready() const { return m_ready; }
    bool mount()
    {
        m_mounted = ::mount(QFile::encodeName(server).constData(),
                            QFile::encodeName(share).constData(), nullptr, MS_BIND, nullptr)
                == 0;
        return m_mounted;
    }
    bool unmount()
    {
        m_mounted = ::umount(QFile::encodeName(share).constData()) != 0;
        return !m_mounted;
    }

    const QString server;
    const QString share;

private:
    bool m_ready = false;
    bool m_mounted = false;
};

QByteArray startTicks(const QString &pid)
{
    const QByteArray stat = bytesOf(u"/proc/%1/stat"_s.arg(pid));
    return stat.mid(stat.lastIndexOf(')') + 2).split(' ').value(19);
}

} // namespace

// Tests run as root, which writes through file modes: every fault here is
// one that root cannot write through either.
class TestRecordStore : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void ownFolderEndsWithSeparator();
    void readKeepsEveryByteOfAShortFile();
    void storeReplacesBothFiles();
    void readingRecordChangesNothing_data();
    void readingRecordChangesNothing();
    void journalIsReadOnlyWhole_data();
    void journalIsReadOnlyWhole();
    void failedWriteGivesTheSystemsReason_data();
    void failedWriteGivesTheSystemsReason();
    void failedWriteGivesTheSystemsReasonAsRoot_data();
    void failedWriteGivesTheSystemsReasonAsRoot();
    void relativeXdgDataHomeIsIgnored_data();
    void relativeXdgDataHomeIsIgnored();
    void ownFolderIsAnInput();
    void systemSettingNamesTheRecordFolder_data();
    void systemSettingNamesTheRecordFolder();
    void settingLinesTheGameIgnoresAreNamed_data();
    void settingLinesTheGameIgnoresAreNamed();
    void settingReadOnceServesTheStart();
    void reportSaysFolderOriginAndOutcome_data();
    void reportSaysFolderOriginAndOutcome();
    void sharedFolderKeepsModesAndGroup();
    void readOnlyRecordFilesStillStart();
    void heldLockIsRefreshed();
    void betterRecordStoredMeanwhileIsKept_data();
    void betterRecordStoredMeanwhileIsKept();
    void lockIsTakenOverOnlyFromTheGone_data();
    void lockIsTakenOverOnlyFromTheGone();
    void lockIsTakenOverOnlyFromTheGoneAsRoot_data();
    void lockIsTakenOverOnlyFromTheGoneAsRoot();
    void oddJournalOrLockIsRefused_data();
    void oddJournalOrLockIsRefused();
    void fullDiskNeverShowsAMixedPairAsRoot_data();
    void fullDiskNeverShowsAMixedPairAsRoot();
    void fileStepsNeverFollowALinkInASharedFolder_data();
    void fileStepsNeverFollowALinkInASharedFolder();
    void storeProblemIsForetold_data();
    void storeProblemIsForetold();
    void storeProblemIsForetoldAsRoot_data();
    void storeProblemIsForetoldAsRoot();
    void shareNotMountedIsNeverWrittenUnderAsRoot_data();
    void shareNotMountedIsNeverWrittenUnderAsRoot();
    void prepareNeverWritesThroughAPupilsNameAsRoot_data();
    void prepareNeverWritesThroughAPupilsNameAsRoot();
    void prepareLeavesAClassFolderAsItIsAsRoot();
    void classOnADayTheShareIsAwayAsRoot();
    void teachersViewAsRootShowsNoHardLinkAsRoot();
    void keptScoreAtTheNextStart_data();
    void keptScoreAtTheNextStart();
    void classFolderByThePlayersGroup_data();
    void classFolderByThePlayersGroup();
    void teachersViewReadsEachClass_data();
    void teachersViewReadsEachClass();
    void teachersViewOfEverySetting_data();
    void teachersViewOfEverySetting();
    void reportSaysWhatItCannotKnowAsRoot_data();
    void reportSaysWhatItCannotKnowAsRoot();

private:
    void failedWriteGivesTheReason();
    void lockJudgedAsItStands();
    void foretoldAsStored();

    QString dir;
};

void TestRecordStore::init()
{
    dir = freshOwnRecordFolder();
}

void TestRecordStore::ownFolderEndsWithSeparator()
{
    const QString found = records::RecordFolder::locate().path();
    QCOMPARE(found, dir);
    QVERIFY(found.endsWith(u'/'));
    QVERIFY(QFileInfo(found).isDir());
}

void TestRecordStore::readKeepsEveryByteOfAShortFile()
{
    QVERIFY(QDir().mkpath(dir));
    WRITE_BYTES(dir + u"a.txt"_s, "12\r\n\r\nzz");
    const QString text = records::openRecord(dir).pair.record;
    QCOMPARE(text, u"12\r\n\r\nzz");
    QCOMPARE(text.size(), 8);
}

// Reading a folder, as a teacher or a tool does, mends nothing that a
// start would mend; the start, given the same folder, does change it.
void TestRecordStore::readingRecordChangesNothing_data()
{
    QTest::addColumn<QByteArray>("record");
    QTest::addColumn<QByteArray>("holder");
    QTest::addColumn<QByteArray>("journal"); // empty: none
    QTest::addColumn<QString>("shown"); // "record|holder"
    QTest::addColumn<bool>("underWay");
    const QByteArray journal = "QUIZZOLO RECORD JOURNAL 1\n3\n9\r\n5\nUgo\r\nEND\n";
    QTest::newRow("store cut short -> its pair, journal left")
            << QByteArray("4\r\n") << QByteArray("Lia\r\n") << journal << u"9\r\n|Ugo\r\n"_s
            << true;
    QTest::newRow("no files -> empty, none made")
            << QByteArray() << QByteArray() << QByteArray() << u"|"_s << false;
    QTest::newRow("holder missing -> record alone, none made")
            << QByteArray("7\r\n") << QByteArray() << QByteArray() << u"7\r\n|"_s << false;
}

void TestRecordStore::readingRecordChangesNothing()
{
    QFETCH(QByteArray, record);
    QFETCH(QByteArray, holder);
    QFETCH(QByteArray, journal);
    QFETCH(QString, shown);
    QFETCH(bool, underWay);
    QVERIFY(QDir().mkpath(dir));
    if (!record.isEmpty())
        WRITE_BYTES(dir + u"a.txt"_s, record);
    if (!holder.isEmpty())
        WRITE_BYTES(dir + u"n.txt"_s, holder);
    if (!journal.isEmpty())
        WRITE_BYTES(dir + u"record.journal"_s, journal);
    const QStringList before = folderListing(dir);

    const records::PairOnDisk read = records::readRecord(records::RecordFolder::locate());
    QCOMPARE(read.pair.record + u'|' + read.pair.holder, shown);
    QCOMPARE(read.underWay, underWay);
    QCOMPARE(folderListing(dir), before);

    records::openRecord(records::RecordFolder::locate());
    QVERIFY(folderListing(dir) != before);
}

void TestRecordStore::journalIsReadOnlyWhole_data()
{
    QTest::addColumn<QByteArray>("journal");
    QTest::addColumn<QByteArray>("pair"); // "record|holder"; empty: no store to finish
    const QByteArray head = "QUIZZOLO RECORD JOURNAL 1\n";
    QTest::newRow("complete -> both lines") << head + "3\n9\r\n5\nUgo\r\nEND\n"
                                            << QByteArray("9\r\n|Ugo\r\n");
    QTest::newRow("empty name -> both lines") << head + "3\n9\r\n2\n\r\nEND\n"
                                              << QByteArray("9\r\n|\r\n");
    QTest::newRow("cut before END -> none") << head + "3\n9\r\n5\nUgo\r\n" << QByteArray();
    QTest::newRow("length past the end -> none") << head + "3\n9\r\n50\nUgo\r\nEND\n"
                                                 << QByteArray();
    QTest::newRow("bytes after END -> none") << head + "3\n9\r\n5\nUgo\r\nEND\nx" << QByteArray();
    QTest::newRow("another header -> none")
            << QByteArray("QUIZZOLO RECORD JOURNAL 2\n3\n9\r\n5\nUgo\r\nEND\n") << QByteArray();
    QTest::newRow("signed length -> none") << head + "+3\n9\r\n5\nUgo\r\nEND\n" << QByteArray();
    // Anyone may have written it: each text is one record line, no more.
    QTest::newRow("record of two lines -> none") << head + "14\n1\r\nExec=evil\r\n5\nUgo\r\nEND\n"
                                                 << QByteArray();
    QTest::newRow("holder without its CR LF -> none") << head + "3\n9\r\n3\nUgoEND\n"
                                                      << QByteArray();
    QTest::newRow("holder of 4 KB and a line end -> none") << head + "3\n9\r\n4097\n"
                    + QByteArray(4095, 'U') + "\r\nEND\n" << QByteArray();
}

// A journal is a store to finish only when it is whole and each of its
// texts is one record line; anything else is dropped.
void TestRecordStore::journalIsReadOnlyWhole()
{
    QFETCH(QByteArray, journal);
    QFETCH(QByteArray, pair);
    const auto lines = records::parseJournal(journal);
    QCOMPARE(lines ? lines->first + '|' + lines->second : QByteArray(), pair);
    // As a start meets it: finished into the two files, or dropped.
    QVERIFY(QDir().mkpath(dir));
    WRITE_BYTES(dir + u"a.txt"_s, "5\r\n");
    WRITE_BYTES(dir + u"n.txt"_s, "Zeno\r\n");
    WRITE_BYTES(dir + u"record.journal"_s, journal);
    QCOMPARE(startShows(dir), pair.isEmpty() ? QByteArray("5\r\n|Zeno\r\n") : pair);
    QVERIFY(!QFileInfo::exists(dir + u"record.journal"_s));
}

void TestRecordStore::storeReplacesBothFiles()
{
    QVERIFY(QDir().mkpath(dir));
    WRITE_BYTES(dir + u"a.txt"_s, "3\r\nold\r\n");
    WRITE_BYTES(dir + u"n.txt"_s, "Vecchio\r\n");
    QCOMPARE(records::storeRecord(dir, 4, u"Nuovo"_s), records::StoreOutcome::Stored);
    QCOMPARE(bytesOf(dir + u"a.txt"_s), QByteArray("4\r\n"));
    QCOMPARE(bytesOf(dir + u"n.txt"_s), QByteArray("Nuovo\r\n"));
    // Nothing is left beside them: no journal, no lock, no new file.
    const QStringList left = QDir(dir).entryList(QDir::Files | QDir::Hidden);
    QCOMPARE(left, QStringList({u"a.txt"_s, u"n.txt"_s}));
}

void TestRecordStore::failedWriteGivesTheSystemsReason_data()
{
    QTest::addColumn<bool>("fullDisk");
    QTest::addColumn<int>("error");
    QTest::newRow("file size limit -> File too large") << false << EFBIG;
}

void TestRecordStore::failedWriteGivesTheSystemsReasonAsRoot_data()
{
    QTest::addColumn<bool>("fullDisk");
    QTest::addColumn<int>("error");
    QTest::newRow("full tmpfs -> No space left") << true << ENOSPC;
}

void TestRecordStore::failedWriteGivesTheSystemsReason()
{
    failedWriteGivesTheReason();
}

void TestRecordStore::failedWriteGivesTheSystemsReasonAsRoot()
{
    failedWriteGivesTheReason();
}

// Whatever step fails, the lock's included, the report gives the system's
// reason, and the old pair stays byte for byte.
void TestRecordStore::failedWriteGivesTheReason()
{
    QFETCH(bool, fullDisk);
    QFETCH(int, error);
    QTemporaryDir base;
    QVERIFY(base.isValid());
    const QString folder = base.path() + u'/';
    if (fullDisk
        && ::mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs", 0, "size=64k,mode=0755")
                != 0)
        QSKIP("cannot mount a tmpfs here (needs root)");
    auto unmount = qScopeGuard([&] {
        if (fullDisk)
            ::umount(QFile::encodeName(folder).constData());
    });
    WRITE_BYTES(folder + u"a.txt"_s, "2\r\n");
    WRITE_BYTES(folder + u"n.txt"_s, "Zeno\r\n");
    if (fullDisk) {
        QFile filler(folder + u"filler"_s);
        QVERIFY(filler.open(QIODevice::WriteOnly));
        const QByteArray block(1024, 'x');
        while (filler.write(block) == block.size() && filler.flush()) { }
    }

    // The store runs in a child, so that a size limit stays there.
    const QByteArray received = inChild([&] {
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
    QVERIFY2(report.contains(qt_error_string(error) + u"\nIl record non è stato registrato."_s),
             qPrintable(report));
    QCOMPARE(bytesOf(folder + u"a.txt"_s), QByteArray("2\r\n"));
    QCOMPARE(bytesOf(folder + u"n.txt"_s), QByteArray("Zeno\r\n"));
}

void TestRecordStore::relativeXdgDataHomeIsIgnored_data()
{
    QTest::addColumn<QByteArray>("xdg");
    QTest::addColumn<QString>("under");
    QTest::newRow("unset -> ~/.local/share") << QByteArray() << u"home/.local/share"_s;
    QTest::newRow("rel/data -> ~/.local/share") << QByteArray("rel/data") << u"home/.local/share"_s;
    QTest::newRow("absolute -> itself") << QByteArray("<base>/xdg") << u"xdg"_s;
}

// The XDG rules: a relative XDG_DATA_HOME is invalid and ignored.
void TestRecordStore::relativeXdgDataHomeIsIgnored()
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
    QCOMPARE(records::RecordFolder::locate().path(), expected);
    QVERIFY(QFileInfo(expected).isDir());
    QVERIFY(!QFileInfo::exists(base.filePath(u"cwd/rel"_s)));
    QCOMPARE(qgetenv("XDG_DATA_HOME"), xdg); // the environment is left as found
}

// The player's own folder is one of the inputs a folder is located from:
// given, it holds her record and her kept stores, whatever the environment.
void TestRecordStore::ownFolderIsAnInput()
{
    QTemporaryDir base;
    QVERIFY(base.isValid());
    const QString own = base.filePath(u"given/Quizzolo"_s);
    records::LocateInputs inputs{{base.filePath(u"no-setting.conf"_s)}, {}};
    inputs.ownFolder = own;
    const records::RecordFolder folder
            = records::RecordFolder::locate(records::RecordFolder::Making::MakeMissing, inputs);
    QCOMPARE(folder.path(), own + u'/');
    QCOMPARE(folder.ownFolder(), own + u'/');
    QVERIFY(QFileInfo(own).isDir());
    QVERIFY(folder.path() != records::RecordFolder::ownPath());
}

void TestRecordStore::systemSettingNamesTheRecordFolder_data()
{
    QTest::addColumn<QStringList>("configs"); // one file's text per configuration folder
    QTest::addColumn<QString>("expected"); // "<own>": the player's own folder
    QTest::newRow("no file -> own folder") << QStringList{QString()} << u"<own>"_s;
    QTest::newRow("RecordFolder=<base>/classe -> it")
            << QStringList{u"RecordFolder=<base>/classe\n"_s} << u"<base>/classe/"_s;
    QTest::newRow("empty RecordFolder -> own folder")
            << QStringList{u"RecordFolder=\n"_s} << u"<own>"_s;
    QTest::newRow("first folder without it, second with it -> the second")
            << QStringList{u"[Altro]\nx=1\n"_s, u"RecordFolder=<base>/lab\n"_s} << u"<base>/lab/"_s;
    QTest::newRow("both set -> the first")
            << QStringList{u"RecordFolder=<base>/uno\n"_s, u"RecordFolder=<base>/due\n"_s}
            << u"<base>/uno/"_s;
    QTest::newRow("relative -> told, nothing stored")
            << QStringList{u"RecordFolder=classe\n"_s} << u"<problem>non è un percorso completo"_s;
    // Read as written: QSettings would make a list at the comma and cut the
    // path at the semicolon.
    QTest::newRow("comma and semicolon -> part of the path")
            << QStringList{u"RecordFolder=<base>/3a, 3b; sezione\n"_s}
            << u"<base>/3a, 3b; sezione/"_s;
    QTest::newRow("under [Quizzolo] -> it")
            << QStringList{u"[Quizzolo]\nRecordFolder=<base>/q\n"_s} << u"<base>/q/"_s;
    QTest::newRow("under [General], quoted -> it")
            << QStringList{u"[General]\nRecordFolder=\"<base>/g\"\n"_s} << u"<base>/g/"_s;
    QTest::newRow("under another section only -> own folder")
            << QStringList{u"[Altro]\nRecordFolder=<base>/x\n"_s} << u"<own>"_s;
    QTest::newRow("~/classe -> told, nothing stored") << QStringList{u"RecordFolder=~/classe\n"_s}
                                                      << u"<problem>non è un percorso completo"_s;
    QTest::newRow("a file at the path -> told, nothing stored")
            << QStringList{u"RecordFolder=<base>/file\n"_s} << u"<problem>c'è un file"_s;
    QTest::newRow("missing, cannot be made (not mounted) -> told, nothing stored")
            << QStringList{u"RecordFolder=<base>/file/classe\n"_s}
            << u"<problem>non c'è e non si può creare…L'amministratore la prepara con "
               "«quizzolo --record-folder --prepare GRUPPO»"_s;
    // Never opened to wait on, never skipped for the next folder's setting.
    QTest::newRow("a FIFO at the setting -> told, nothing stored")
            << QStringList{u"<fifo>"_s, u"RecordFolder=<base>/lab\n"_s}
            << u"<problem>non è un file normale"_s;
    QTest::newRow("a folder at the setting -> told, nothing stored")
            << QStringList{u"<folder>"_s} << u"<problem>non è un file normale"_s;
    QTest::newRow("missing in a setgid folder -> made setgid and group-writable")
            << QStringList{u"RecordFolder=<base>/gruppo/classe\n"_s} << u"<base>/gruppo/classe/"_s;
}

// An administrator shares one record among every user of the computer.
void TestRecordStore::systemSettingNamesTheRecordFolder()
{
    QFETCH(QStringList, configs);
    QFETCH(QString, expected);
    QTemporaryDir base;
    QVERIFY(base.isValid());
    QStringList dirs;
    for (int i = 0; i < configs.size(); ++i) {
        const QString config = base.filePath(u"etc%1"_s.arg(i));
        dirs << config;
        if (configs[i].isNull())
            continue;
        QVERIFY(QDir().mkpath(config + u"/Quizzolo"_s));
        const QString conf = config + u"/Quizzolo/Quizzolo.conf"_s;
        if (configs[i] == u"<fifo>")
            QCOMPARE(::mkfifo(QFile::encodeName(conf).constData(), 0644), 0);
        else if (configs[i] == u"<folder>")
            QVERIFY(QDir().mkpath(conf));
        else
            WRITE_BYTES(conf, configs[i].replace(u"<base>"_s, base.path()).toUtf8());
    }
    qputenv("XDG_CONFIG_DIRS", QFile::encodeName(dirs.join(u':')));
    WRITE_BYTES(base.filePath(u"file"_s), "not a folder");
    QVERIFY(QDir().mkpath(base.filePath(u"gruppo"_s)));
    QCOMPARE(::chmod(QFile::encodeName(base.filePath(u"gruppo"_s)).constData(), 02775), 0);
    const mode_t oldMask = ::umask(022);
    auto restore = qScopeGuard([&] { ::umask(oldMask); });
    const records::RecordFolder located = records::RecordFolder::locate();
    if (expected.startsWith(u"<problem>")) {
        QVERIFY(!located.usable());
        for (const QString &part : expected.mid(9).split(u'…'))
            QVERIFY2(located.problem().contains(part), qPrintable(located.problem()));
        QCOMPARE(records::openRecord(located).warning, located.problem());
        return;
    }
    const QString found = located.path();
    QCOMPARE(found, expected == u"<own>" ? dir : expected.replace(u"<base>"_s, base.path()));
    QVERIFY(QFileInfo(found).isDir());
    QCOMPARE(located.origin(),
             expected == u"<own>" ? records::RecordFolder::Origin::Own
                                  : records::RecordFolder::Origin::System);
    struct stat st;
    QCOMPARE(::stat(QFile::encodeName(found).constData(), &st), 0);
    QCOMPARE(int(st.st_mode & 07777), found.contains(u"/gruppo/") ? 02775 : 0755);
}

void TestRecordStore::settingLinesTheGameIgnoresAreNamed_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("notes"); // what each note says, in order
    QTest::newRow("RecordFolder alone -> nothing")
            << u"# la classe\n; commento\n\nRecordFolder=/srv/q\n"_s << QStringList{};
    QTest::newRow("under [Quizzolo] -> nothing")
            << u"[Quizzolo]\nRecordFolder=/srv/q\n"_s << QStringList{};
    QTest::newRow("misspelt key -> named with its line")
            << u"\nRecordFoldr=/srv/q\n"_s
            << QStringList{u"riga 2: chiave sconosciuta «RecordFoldr»"_s};
    QTest::newRow("lower case -> named")
            << u"recordfolder=/srv/q\n"_s << QStringList{u"«recordfolder»"_s};
    QTest::newRow("in another section -> named with the section")
            << u"[Classe]\nRecordFolder=/srv/q\n"_s
            << QStringList{u"riga 2: chiave sconosciuta «Classe/RecordFolder»"_s};
    QTest::newRow("a line without = -> named")
            << u"RecordFolder /srv/q\n"_s << QStringList{u"riga 1: riga non compresa"_s};
    // Which one was meant, nobody can tell: the first holds, the second is named.
    QTest::newRow("RecordFolder twice -> the second named")
            << u"RecordFolder=/srv/q\n\nRecordFolder=/srv/r\n"_s
            << QStringList{u"riga 3: RecordFolder è già data alla riga 1"_s};
    QTest::newRow("two mistakes -> both, in order")
            << u"Cartella=/srv/q\nRecordFolder=/srv/q\nRecrdFolder=/x\n"_s
            << QStringList{u"riga 1: chiave sconosciuta «Cartella»"_s,
                           u"riga 3: chiave sconosciuta «RecrdFolder»"_s};
}

// A misspelt key would leave every pupil with a record of their own, and
// the administrator would hear of it only from the pupils.
void TestRecordStore::settingLinesTheGameIgnoresAreNamed()
{
    QFETCH(QString, text);
    QFETCH(QStringList, notes);
    QTemporaryDir base;
    QVERIFY(base.isValid());
    QVERIFY(QDir().mkpath(base.filePath(u"etc/Quizzolo"_s)));
    const QString conf = base.filePath(u"etc/Quizzolo/Quizzolo.conf"_s);
    WRITE_BYTES(conf, text.toUtf8());
    qputenv("XDG_CONFIG_DIRS", QFile::encodeName(base.filePath(u"etc"_s)));
    const QStringList got
            = records::RecordFolder::locate(records::RecordFolder::Making::LookOnly).settingNotes();
    QCOMPARE(got.size(), notes.size());
    for (int i = 0; i < notes.size(); ++i) {
        QVERIFY2(got[i].startsWith(conf + u", "_s), qPrintable(got[i]));
        QVERIFY2(got[i].contains(notes[i]), qPrintable(got[i]));
    }
    const QString report = records::reportRecordFolder().text;
    for (const QString &note : got)
        QVERIFY2(report.contains(u"Impostazione ignorata: "_s + note), qPrintable(report));
}

// A start reads the setting once, to say its notes, and finds its folder
// by that reading: a setting changed or gone meanwhile changes nothing.
void TestRecordStore::settingReadOnceServesTheStart()
{
    QTemporaryDir base;
    QVERIFY(base.isValid());
    QVERIFY(QDir().mkpath(base.filePath(u"etc/Quizzolo"_s)));
    QVERIFY(QDir().mkpath(base.filePath(u"classe"_s)));
    const QString conf = base.filePath(u"etc/Quizzolo/Quizzolo.conf"_s);
    WRITE_BYTES(conf,
                "RecordFolder=" + QFile::encodeName(base.filePath(u"classe"_s))
                        + "\nRecordFoldr=x\n");
    records::LocateInputs inputs{{conf}, {}};
    inputs.setting = records::RecordFolder::readSetting(inputs.settingFiles);
    QCOMPARE(inputs.setting->notes.size(), 1);
    QVERIFY(QFile::remove(conf));

    const records::RecordFolder folder
            = records::RecordFolder::locate(records::RecordFolder::Making::LookOnly, inputs);
    QCOMPARE(folder.origin(), records::RecordFolder::Origin::System);
    QCOMPARE(folder.path(), base.filePath(u"classe/"_s));
    QCOMPARE(folder.settingNotes(), inputs.setting->notes);
}

void TestRecordStore::reportSaysFolderOriginAndOutcome_data()
{
    QTest::addColumn<QString>("setting"); // the file's text; null: no file
    QTest::addColumn<QString>("folder"); // the first line after "Cartella del record: "
    QTest::addColumn<QString>("origin"); // what "Scelta da: " begins with
    QTest::addColumn<QString>("outcome"); // what the store line says after the user
    QTest::addColumn<bool>("storable");
    QTest::newRow("no setting -> the player's own folder, not made yet")
            << QString() << u"<own> (non c'è ancora: la crea il primo gioco)"_s
            << u"nessuna impostazione di sistema (cercata in <base>/etc/Quizzolo/Quizzolo.conf)"_s
            << u"possibile"_s << true;
    QTest::newRow("an existing class folder -> it, by the administrator")
            << u"RecordFolder=<base>/classe\n"_s << u"<base>/classe/"_s
            << u"l'amministratore, con RecordFolder= in <base>/etc/Quizzolo/Quizzolo.conf"_s
            << u"possibile"_s << true;
    QTest::newRow("a class folder not made yet -> said, and left unmade")
            << u"RecordFolder=<base>/nuova/3B\n"_s
            << u"<base>/nuova/3B/ (non c'è ancora: la crea il primo gioco)"_s
            << u"l'amministratore"_s << u"possibile"_s << true;
    QTest::newRow("a relative path -> none, and why")
            << u"RecordFolder=classe\n"_s << u"nessuna"_s << u"l'amministratore"_s
            << u"impossibile: La cartella del record «classe»"_s << false;
    QTest::newRow("a file at the path -> none, and why")
            << u"RecordFolder=<base>/file\n"_s << u"nessuna"_s << u"l'amministratore"_s
            << u"impossibile: Al posto della cartella"_s << false;
    QTest::newRow("a file above the path -> cannot be made")
            << u"RecordFolder=<base>/file/3B\n"_s
            << u"<base>/file/3B/ (non c'è ancora: la crea il primo gioco)"_s
            << u"l'amministratore"_s << u"impossibile: al posto di «<base>/file» c'è un file"_s
            << false;
    // A pupil could rename it and put a link in its place.
    QTest::newRow("a class folder inside a folder others write -> named unsafe")
            << u"RecordFolder=<base>/aperta/classe\n<open>"_s << u"<base>/aperta/classe/"_s
            << u"l'amministratore"_s << u"possibile"_s << false;
    // A pupil could plant a folder named after another class there.
    QTest::newRow("a folder per class, the classes inside a folder others write -> named unsafe")
            << u"RecordFolder=<base>/aperta/%g\n<open>"_s << u"nessuna"_s << u"l'amministratore"_s
            << u"impossibile: Nessuno dei tuoi gruppi"_s << false;
    QTest::newRow("RecordFolder twice -> the first, the setting not right")
            << u"RecordFolder=<base>/classe\nRecordFolder=<base>/altra\n"_s << u"<base>/classe/"_s
            << u"l'amministratore"_s << u"possibile"_s << false;
    QTest::newRow("a frozen record file -> impossible, named")
            << u"RecordFolder=<base>/classe\n<frozen>"_s << u"<base>/classe/"_s
            << u"l'amministratore"_s
            << u"impossibile: Il file «<base>/classe/a.txt» è in sola lettura"_s << false;
}

// What an administrator checks on each of thirty computers, as each pupil.
void TestRecordStore::reportSaysFolderOriginAndOutcome()
{
    QFETCH(QString, setting);
    QFETCH(QString, folder);
    QFETCH(QString, origin);
    QFETCH(QString, outcome);
    QFETCH(bool, storable);
    QTemporaryDir base;
    QVERIFY(base.isValid());
    const auto expand = [&](QString text) {
        return text.replace(u"<base>"_s, base.path()).replace(u"<own>"_s, dir);
    };
    QVERIFY(QDir().mkpath(base.filePath(u"etc/Quizzolo"_s)));
    QVERIFY(QDir().mkpath(base.filePath(u"classe"_s)));
    WRITE_BYTES(base.filePath(u"file"_s), "not a folder");
    if (setting.contains(u"<frozen>")) {
        setting.remove(u"<frozen>"_s);
        WRITE_BYTES(base.filePath(u"classe/a.txt"_s), "12\r\n");
        WRITE_BYTES(base.filePath(u"classe/n.txt"_s), "Ada\r\n");
        QCOMPARE(::chmod(QFile::encodeName(base.filePath(u"classe/a.txt"_s)).constData(), 0444), 0);
    }
    const bool open = setting.contains(u"<open>");
    if (open) {
        setting.remove(u"<open>"_s);
        QVERIFY(QDir().mkpath(base.filePath(u"aperta/classe"_s)));
        QCOMPARE(::chmod(QFile::encodeName(base.filePath(u"aperta"_s)).constData(), 0777), 0);
    }
    if (!setting.isNull())
        WRITE_BYTES(base.filePath(u"etc/Quizzolo/Quizzolo.conf"_s), expand(setting).toUtf8());
    qputenv("XDG_CONFIG_DIRS", QFile::encodeName(base.filePath(u"etc"_s)));

    const records::FolderReport report = records::reportRecordFolder();
    const QStringList lines = report.text.split(u'\n');
    QVERIFY2(lines.size() >= 4 && lines.last().isEmpty(), qPrintable(report.text));
    QCOMPARE(lines[0], u"Cartella del record: "_s + expand(folder));
    QVERIFY2(lines[1].startsWith(u"Scelta da: "_s + expand(origin)), qPrintable(lines[1]));
    QVERIFY2(lines[2].startsWith(u"Registrazione del record per l'utente "_s),
             qPrintable(lines[2]));
    QVERIFY2(lines[2].contains(u": "_s + expand(outcome)), qPrintable(lines[2]));
    QCOMPARE(report.storable, storable);
    QCOMPARE(report.text.contains(u"Cartella non sicura: «%1» sta in «%2/»"_s.arg(
                     base.filePath(u"aperta/classe"_s), base.filePath(u"aperta"_s))),
             open);
    // Looking makes nothing: a folder made by root would shut the pupils out.
    QVERIFY(!QFileInfo::exists(base.filePath(u"nuova"_s)));
    QVERIFY(!QFileInfo::exists(dir));
}

// A class's shared folder (setgid, group-writable files, umask 022): after a
// pupil's store the files keep their mode and group, so every pupil of the
// group can go on storing; a new file there is group-writable.
void TestRecordStore::sharedFolderKeepsModesAndGroup()
{
    QTemporaryDir base;
    QVERIFY(base.isValid());
    const QString folder = base.path() + u"/classe/"_s;
    QVERIFY(QDir().mkpath(folder));
    QCOMPARE(::chmod(QFile::encodeName(folder).constData(), 02775), 0);
    const mode_t oldMask = ::umask(022);
    auto restore = qScopeGuard([&] { ::umask(oldMask); });
    const auto modeOf = [](const QString &path) {
        struct stat st;
        return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
    };
    const auto groupOf = [](const QString &path) {
        struct stat st;
        return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_gid) : -1;
    };

    // New files, as the first start makes them: group-writable.
    QCOMPARE(records::openRecord(folder).warning, QString());
    QCOMPARE(modeOf(records::RecordFolder(folder).recordPath()), 0664);
    QCOMPARE(records::storeRecord(folder, 3, u"Ada"_s), records::StoreOutcome::Stored);
    QCOMPARE(modeOf(records::RecordFolder(folder).recordPath()), 0664);
    QCOMPARE(modeOf(records::RecordFolder(folder).holderPath()), 0664);

    // A mode and a group someone chose are kept by the next store.
    QCOMPARE(::chmod(QFile::encodeName(records::RecordFolder(folder).recordPath()).constData(),
                     0660),
             0);
    const int group = geteuid() == 0 ? 12345 : int(getegid());
    if (geteuid() == 0)
        QCOMPARE(::chown(QFile::encodeName(records::RecordFolder(folder).holderPath()).constData(),
                         uid_t(-1), gid_t(group)),
                 0);
    QCOMPARE(records::storeRecord(folder, 4, u"Bea"_s), records::StoreOutcome::Stored);
    QCOMPARE(bytesOf(records::RecordFolder(folder).recordPath()), QByteArray("4\r\n"));
    QCOMPARE(modeOf(records::RecordFolder(folder).recordPath()), 0660);
    QCOMPARE(groupOf(records::RecordFolder(folder).holderPath()), group);
}

// Another pupil's files may be read-only to this one: a start only reads.
// Root writes through modes, so as root the start runs as nobody.
void TestRecordStore::readOnlyRecordFilesStillStart()
{
    QTemporaryDir base;
    QVERIFY(base.isValid());
    QCOMPARE(::chmod(QFile::encodeName(base.path()).constData(), 0755), 0);
    const QString folder = base.path() + u'/';
    WRITE_BYTES(folder + u"a.txt"_s, "7\r\n");
    WRITE_BYTES(folder + u"n.txt"_s, "Zeno\r\n");
    QCOMPARE(::chmod(QFile::encodeName(folder + u"a.txt"_s).constData(), 0444), 0);
    QCOMPARE(::chmod(QFile::encodeName(folder + u"n.txt"_s).constData(), 0444), 0);

    const QByteArray received = inChild([&] {
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0))
            return QByteArray("<cannot become nobody>");
        return startShows(folder);
    });
    QCOMPARE(received, QByteArray("7\r\n|Zeno\r\n"));
}

// A lock held longer than its refresh period shows its holder alive: its
// time moved on, and its beat line, where times cannot be set.
void TestRecordStore::heldLockIsRefreshed()
{
    QVERIFY(QDir().mkpath(dir));
    const records::FolderHandle folder(dir);
    const records::LockAttempt taken = records::RecordLock::take(folder, 0, {}, 20);
    QVERIFY2(taken.lock, qPrintable(records::lockFailure(folder, taken)));
    const records::RecordLock &lock = *taken.lock;
    const QByteArray path = QFile::encodeName(dir + u"record.lock"_s);
    const qint64 hourAgo = QDateTime::currentSecsSinceEpoch() - 3600;
    const struct timespec times[2] = {{hourAgo, 0}, {hourAgo, 0}};
    QCOMPARE(::utimensat(AT_FDCWD, path.constData(), times, 0), 0);
    const QByteArray text = bytesOf(QFile::decodeName(path));
    const auto modified = [&] {
        struct stat st;
        return ::stat(path.constData(), &st) == 0 ? qint64(st.st_mtim.tv_sec) : qint64(-1);
    };
    QTRY_VERIFY_WITH_TIMEOUT(modified() > hourAgo + 3000, 10000);
    QTRY_VERIFY_WITH_TIMEOUT(bytesOf(QFile::decodeName(path)) != text, 10000);
    QVERIFY(lock.stillHeld());
}

// Another copy stores a better record while this one waits for the lock:
// under the lock this store reads it again, and keeps it.
void TestRecordStore::betterRecordStoredMeanwhileIsKept_data()
{
    QTest::addColumn<bool>("inPlace");
    QTest::newRow("folder the player writes, the lock file -> kept") << false;
    QTest::newRow("files rewritten in place, the file lock -> kept") << true;
}

void TestRecordStore::betterRecordStoredMeanwhileIsKept()
{
    QFETCH(bool, inPlace);
    QTemporaryDir base;
    QVERIFY(base.isValid());
    const QString folder = base.path() + u'/';
    WRITE_BYTES(folder + u"a.txt"_s, "5\r\n");
    WRITE_BYTES(folder + u"n.txt"_s, "Lia\r\n");
    for (const char *name : {"a.txt", "n.txt"})
        QCOMPARE(::chmod(QFile::encodeName(folder + QLatin1String(name)).constData(), 0666), 0);
    // The other copy holds the lock: a live process of this computer, or a
    // lock on the record file itself.
    int held = -1;
    if (inPlace) {
        held = ::open(QFile::encodeName(folder + u"a.txt"_s).constData(), O_RDWR | O_CLOEXEC);
        QVERIFY(held >= 0);
        QCOMPARE(::flock(held, LOCK_EX), 0);
    } else {
        WRITE_BYTES(folder + u"record.lock"_s,
                    QByteArray::number(QCoreApplication::applicationPid()) + "\nquizzolo\n"
                            + QSysInfo::machineHostName().toUtf8() + "\n0123456789abcdef\n"
                            + bytesOf(u"/proc/sys/kernel/random/boot_id"_s).trimmed() + '\n');
    }
    QCOMPARE(::chmod(QFile::encodeName(base.path()).constData(), inPlace ? 0555 : 0777), 0);
    const auto closeHeld = qScopeGuard([held] {
        if (held >= 0)
            ::close(held);
    });

    const QByteArray outcome = inChild([&] {
        // Root writes through modes: the store runs as a pupil.
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0))
            return QByteArray("<cannot become nobody>");
        bool storedMeanwhile = false;
        const auto otherCopyFinishes = [&](const QString &) {
            if (std::exchange(storedMeanwhile, true))
                return;
            for (const auto &[name, line] : {std::pair{"a.txt", "50\r\n"}, {"n.txt", "Zeno\r\n"}}) {
                QFile file(folder + QLatin1String(name));
                if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(line) < 0)
                    return;
            }
            if (held >= 0)
                ::flock(held, LOCK_UN);
            else
                QFile::remove(folder + u"record.lock"_s);
        };
        try {
            const auto result = records::storeRecord(folder, 10, u"Ugo"_s, 5000, otherCopyFinishes);
            return QByteArray(result == records::StoreOutcome::BeatenMeanwhile  ? "beaten"
                                      : result == records::StoreOutcome::Stored ? "stored"
                                                                                : "kept")
                    + (storedMeanwhile ? "" : " (never waited)");
        } catch (const QuizError &e) {
            return e.message().toUtf8();
        }
    });
    QCOMPARE(outcome, QByteArray("beaten"));
    QCOMPARE(bytesOf(folder + u"a.txt"_s), QByteArray("50\r\n"));
    QCOMPARE(bytesOf(folder + u"n.txt"_s), QByteArray("Zeno\r\n"));
}

void TestRecordStore::lockIsTakenOverOnlyFromTheGone_data()
{
    QTest::addColumn<QString>("holder");
    QTest::addColumn<int>("ageSeconds"); // by the folder's own clock; negative: ahead of it
    QTest::addColumn<int>("stands"); // seconds the report says it stands; -1: taken over
    QTest::newRow("empty lock, 10 s old -> waited for") << u"empty"_s << 10 << 20;
    // Its age condemns it only once this copy has watched it longer than a
    // refresh (tst_recordkill watches it that long).
    QTest::newRow("empty lock, 40 s old, watched half a second -> waited for")
            << u"empty"_s << 40 << 7;
    QTest::newRow("live game here, 10 s old -> waited for") << u"live"_s << 10 << 0;
    // A holder on this computer that still runs is storing, however slowly.
    QTest::newRow("live game here, not refreshed for 40 s -> waited for") << u"live"_s << 40 << 0;
    // A pupil's forgery names a process here that proves nothing (pid 1,
    // without the start time): judged as a lock of another computer.
    QTest::newRow("pid 1 here, no start time, 10 s old -> judged by age, waited for")
            << u"pid1"_s << 10 << 20;
    QTest::newRow("pid 1 here, no start time, 40 s old, watched half a second -> waited for")
            << u"pid1"_s << 40 << 7;
    QTest::newRow("this game, but no start time, 10 s old -> judged by age, waited for")
            << u"unstarted"_s << 10 << 20;
    // Its start time is anyone's to read: the process is no game.
    QTest::newRow("pid 1 here with its start time, 10 s old -> judged by age, waited for")
            << u"pid1started"_s << 10 << 20;
    QTest::newRow("its number now another process's, 10 s old -> taken over")
            << u"reused"_s << 10 << -1;
    QTest::newRow("process gone here, new -> taken over") << u"gone"_s << 0 << -1;
    // Cloned lab computers: the same name, another boot. Its process
    // numbers say nothing here.
    QTest::newRow("process gone here, but of another boot -> waited for") << u"clone"_s << 0 << 30;
    QTest::newRow("another computer, 10 s old -> waited for") << u"elsewhere"_s << 10 << 20;
    QTest::newRow("another computer, 40 s old, watched half a second -> waited for")
            << u"elsewhere"_s << 40 << 7;
    QTest::newRow("another computer, 20 s ahead -> waited for") << u"elsewhere"_s << -20 << 10;
    // A pupil's lock may name any host: it neither reorders nor hides the words.
    QTest::newRow("a host with an override and an escape -> named safely, waited for")
            << u"spoofed"_s << 10 << 20;
}

void TestRecordStore::lockIsTakenOverOnlyFromTheGoneAsRoot_data()
{
    QTest::addColumn<QString>("holder");
    QTest::addColumn<int>("ageSeconds");
    QTest::addColumn<int>("stands");
    // A pupil's lock naming another's live game, start time and all (anyone
    // may read them): the lock file is hers, not the game's.
    QTest::newRow("this game with its start time, the lock another user's -> judged by age")
            << u"foreign"_s << 10 << 20;
}

void TestRecordStore::lockIsTakenOverOnlyFromTheGone()
{
    lockJudgedAsItStands();
}

void TestRecordStore::lockIsTakenOverOnlyFromTheGoneAsRoot()
{
    if (::geteuid() != 0)
        QSKIP("needs root: a lock file of another user");
    lockJudgedAsItStands();
}

// A lock is never broken while its holder may be storing: only a holder
// known to be gone, or a lock not refreshed for half a minute by the
// folder's own clock, gives it up. The wait is bounded and its report names
// the holder and how long the lock will stand.
void TestRecordStore::lockJudgedAsItStands()
{
    QFETCH(QString, holder);
    QFETCH(int, ageSeconds);
    QFETCH(int, stands);
    const bool takenOver = stands < 0;
    QVERIFY(QDir().mkpath(dir));
    WRITE_BYTES(dir + u"a.txt"_s, "2\r\n");
    WRITE_BYTES(dir + u"n.txt"_s, "Zeno\r\n");
    const QString lockPath = dir + u"record.lock"_s;

    qint64 pid = holder.startsWith(u"pid1") ? 1 : QCoreApplication::applicationPid();
    if (holder == u"gone" || holder == u"clone") {
        const pid_t child = ::fork();
        if (child == 0)
            ::_exit(0);
        QCOMPARE(::waitpid(child, nullptr, 0), child);
        pid = child;
    }
    const QByteArray host = holder == u"elsewhere" ? QByteArray("altro-computer")
            : holder == u"spoofed"                 ? QByteArray("altro\xE2\x80\xAE\x1b[2Jpc")
                                                   : QSysInfo::machineHostName().toUtf8();
    const QByteArray boot = holder == u"clone"
            ? QByteArray("another-boot")
            : bytesOf(u"/proc/sys/kernel/random/boot_id"_s).trimmed();
    // When the holder started, as a game writes it: a process given the same
    // number later did not.
    const QByteArray started = holder == u"reused"      ? QByteArray("\n1")
            : holder == u"live" || holder == u"foreign" ? '\n' + startTicks(u"self"_s)
            : holder == u"pid1started"                  ? '\n' + startTicks(u"1"_s)
                                                        : QByteArray();
    WRITE_BYTES(lockPath,
                holder == u"empty" ? QByteArray()
                                   : QByteArray::number(pid) + "\nquizzolo\n" + host
                                + "\n0123456789abcdef\n" + boot + started + '\n');
    // The age by the folder's clock: a file made there just now.
    WRITE_BYTES(dir + u"now"_s, QByteArray());
    const QDateTime now = QFileInfo(dir + u"now"_s).lastModified();
    QVERIFY(QFile::remove(dir + u"now"_s));
    QFile lockFile(lockPath);
    QVERIFY(lockFile.open(QIODevice::ReadWrite));
    QVERIFY(lockFile.setFileTime(now.addSecs(-ageSeconds), QFileDevice::FileModificationTime));
    lockFile.close();
    if (holder == u"foreign")
        QCOMPARE(::chown(QFile::encodeName(lockPath).constData(), 65534, 65534), 0);

    QString report;
    try {
        QCOMPARE(records::storeRecord(dir, 3, u"Ugo"_s, 500), records::StoreOutcome::Stored);
    } catch (const QuizError &e) {
        report = e.message();
    }
    QVERIFY2(report.isEmpty() == takenOver, qPrintable(report));
    if (takenOver) {
        QCOMPARE(bytesOf(dir + u"a.txt"_s), QByteArray("3\r\n"));
        QCOMPARE(QDir(dir).entryList(QDir::Files | QDir::Hidden),
                 QStringList({u"a.txt"_s, u"n.txt"_s}));
        return;
    }
    QCOMPARE(bytesOf(dir + u"a.txt"_s), QByteArray("2\r\n"));
    QVERIFY2(report.contains(u"un'altra copia del gioco"), qPrintable(report));
    QVERIFY2(report.endsWith(u"Il record non è stato registrato."), qPrintable(report));
    const QString hostShown
            = holder == u"spoofed" ? u"altro\uFFFD\uFFFD[2Jpc"_s : QString::fromUtf8(host);
    if (holder != u"empty")
        QVERIFY2(report.contains(u"processo %1 su «%2»"_s.arg(pid).arg(hostShown)),
                 qPrintable(report));
    if (holder == u"live") {
        QVERIFY2(report.contains(u"su questo computer è ancora in funzione"), qPrintable(report));
        return;
    }
    QVERIFY2(!report.contains(u"ancora in funzione"), qPrintable(report));
    // How long it stands: the rest of half a minute, or of this copy's watch.
    QVERIFY2(report.contains(u"scade entro %1 secondi"_s.arg(stands))
                     || report.contains(u"scade entro %1 secondi"_s.arg(stands + 1)),
             qPrintable(report));
}

void TestRecordStore::oddJournalOrLockIsRefused_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("stored");
    QTest::addColumn<QString>("kind"); // what the start says it is; empty: nothing
    QTest::newRow("FIFO at record.journal -> removed unopened, stored")
            << u"record.journal"_s << true << QString();
    QTest::newRow("FIFO at record.lock -> refused, no hang")
            << u"record.lock"_s << false << u"FIFO"_s;
    // The player's own folder is shared with no one: no words about one.
    QTest::newRow("link at record.lock of her own folder -> refused, said as a lock")
            << u"record.lock->"_s << false << u"collegamento simbolico, che per il blocco"_s;
}

// Neither is opened when it is not a regular file: a FIFO would hang the
// game. A journal that is none is no store to finish; a lock that is none
// is no copy of the game to wait for, and the start says so.
void TestRecordStore::oddJournalOrLockIsRefused()
{
    QFETCH(QString, name);
    QFETCH(bool, stored);
    QFETCH(QString, kind);
    QVERIFY(QDir().mkpath(dir));
    WRITE_BYTES(dir + u"a.txt"_s, "2\r\n");
    WRITE_BYTES(dir + u"n.txt"_s, "Zeno\r\n");
    if (name.endsWith(u"->")) {
        name.chop(2);
        QVERIFY(QFile::link(dir + u"a.txt"_s, dir + name));
    } else {
        QCOMPARE(::mkfifo(QFile::encodeName(dir + name).constData(), 0644), 0);
    }
    QElapsedTimer clock;
    clock.start();
    const records::Opening opening = records::openRecord(dir);
    QString report;
    try {
        records::storeRecord(dir, 3, u"Ugo"_s);
    } catch (const QuizError &e) {
        report = e.message();
    }
    QVERIFY2(clock.elapsed() < 5000, "waited on a FIFO");
    QCOMPARE(opening.pair.record, u"2\r\n"_s);
    if (stored) {
        QVERIFY2(report.isEmpty(), qPrintable(report));
        QCOMPARE(opening.warning, QString());
        QCOMPARE(bytesOf(dir + u"a.txt"_s), QByteArray("3\r\n"));
        QVERIFY(!QFileInfo::exists(dir + name));
        return;
    }
    // A long path (a build's HOME) is shown cut in the middle.
    QVERIFY2(opening.warning.contains(records::shortened(dir + name))
                     && opening.warning.contains(kind) && !opening.warning.contains(u"condivisa"),
             qPrintable(opening.warning));
    QVERIFY2(report.contains(dir + name), qPrintable(report));
    QVERIFY2(report.contains(kind), qPrintable(report));
    QCOMPARE(bytesOf(dir + u"a.txt"_s), QByteArray("2\r\n"));
}

void TestRecordStore::fullDiskNeverShowsAMixedPairAsRoot_data()
{
    QTest::addColumn<bool>("firstGame");
    QTest::addColumn<int>("freeBlocks");
    for (int free = 0; free <= 8; ++free) {
        QTest::addRow("first game, %d free blocks -> one pair, starts", free) << true << free;
        QTest::addRow("later game, %d free blocks -> one pair, starts", free) << false << free;
    }
}

// A quota-full home or a full disk: whatever step of a store fails, every
// start shows one store's pair and starts; once space is back, a store the
// journal holds is finished.
void TestRecordStore::fullDiskNeverShowsAMixedPairAsRoot()
{
    QFETCH(bool, firstGame);
    QFETCH(int, freeBlocks);
    QTemporaryDir base;
    QVERIFY(base.isValid());
    const QString folder = base.path() + u'/';
    if (::mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs", 0, "size=128k,mode=0755")
        != 0)
        QSKIP("cannot mount a tmpfs here (needs root)");
    auto unmount = qScopeGuard([&] { ::umount(QFile::encodeName(folder).constData()); });
    const QByteArray oldRecord = firstGame ? QByteArray() : QByteArray("5\r\n");
    const QByteArray oldHolder = firstGame ? QByteArray() : QByteArray("Zeno\r\n");
    if (!firstGame) {
        WRITE_BYTES(folder + u"a.txt"_s, oldRecord);
        WRITE_BYTES(folder + u"n.txt"_s, oldHolder);
    }
    // Filled, then as many 4 KB blocks given back as the row says.
    const QString fillerPath = folder + u"filler"_s;
    {
        QFile filler(fillerPath);
        QVERIFY(filler.open(QIODevice::WriteOnly));
        const QByteArray block(4096, 'x');
        while (filler.write(block) == block.size() && filler.flush()) { }
        filler.close();
        QVERIFY(filler.resize(qMax<qint64>(0, (filler.size() / 4096 - freeBlocks) * 4096)));
    }

    const auto start = [&] { return startShows(folder); };
    const QByteArray before = oldRecord + '|' + oldHolder;
    const QByteArray after = "9\r\n|Ugo\r\n";
    QCOMPARE(start(), before);
    bool stored = true;
    try {
        records::storeRecord(folder, 9, u"Ugo"_s);
    } catch (const QuizError &e) {
        stored = false;
        QVERIFY2(e.message().contains(u"Il record"), qPrintable(e.message()));
    }
    const QByteArray shown = start();
    QVERIFY2(shown == after || (!stored && shown == before), shown.constData());

    QVERIFY(QFile::remove(fillerPath));
    const QByteArray freed = start();
    QCOMPARE(freed, shown); // the pair in play is the one finished
    QCOMPARE(bytesOf(folder + u"a.txt"_s) + '|' + bytesOf(folder + u"n.txt"_s), freed);
}

void TestRecordStore::fileStepsNeverFollowALinkInASharedFolder_data()
{
    QTest::addColumn<QString>("step");
    QTest::addColumn<bool>("dangling");
    for (const QString &step : {u"read"_s, u"create"_s, u"write new"_s}) {
        QTest::addRow("%s through a link to a file outside -> not followed", qPrintable(step))
                << step << false;
        QTest::addRow("%s through a dangling link -> nothing made outside", qPrintable(step))
                << step << true;
    }
}

// In a folder others can write, a name may be a link planted to a file of
// the player's: reading, creating or writing anew never reaches it.
void TestRecordStore::fileStepsNeverFollowALinkInASharedFolder()
{
    QFETCH(QString, step);
    QFETCH(bool, dangling);
    QTemporaryDir base;
    QVERIFY(base.isValid());
    const QString folder = base.path() + u"/classe/"_s;
    const QString outside = base.path() + u"/private.txt"_s;
    QVERIFY(QDir().mkpath(folder));
    QCOMPARE(::chmod(QFile::encodeName(folder).constData(), 0777), 0);
    if (!dangling) {
        WRITE_BYTES(outside, "mine\n");
        QCOMPARE(::chmod(QFile::encodeName(outside).constData(), 0600), 0);
    }
    QVERIFY(QFile::link(outside, folder + u"a.txt"_s));

    const records::FolderHandle handle(folder);
    QVERIFY(handle.shared());
    QString report;
    try {
        if (step == u"read")
            handle.readHead(u"a.txt"_s, 100);
        else if (step == u"create")
            handle.createIfMissing(u"a.txt"_s);
        else
            handle.writeNew(u"a.txt"_s, "9\r\n", QString());
    } catch (const QuizError &e) {
        report = e.message();
    }
    if (step == u"read")
        QVERIFY2(report.contains(u"è un collegamento simbolico"), qPrintable(report));
    else
        QVERIFY2(report.isEmpty(), qPrintable(report));
    if (step == u"write new") {
        QVERIFY(!QFileInfo(folder + u"a.txt"_s).isSymLink());
        QCOMPARE(bytesOf(folder + u"a.txt"_s), QByteArray("9\r\n"));
    }
    if (dangling) {
        QVERIFY(!QFileInfo::exists(outside));
    } else {
        QCOMPARE(bytesOf(outside), QByteArray("mine\n"));
        struct stat st;
        QCOMPARE(::stat(QFile::encodeName(outside).constData(), &st), 0);
        QCOMPARE(int(st.st_mode & 07777), 0600);
    }
}

void TestRecordStore::storeProblemIsForetold_data()
{
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QString>("warning"); // a piece of it; empty: no warning
    QTest::addColumn<QString>("storeSays"); // a piece of the failed store's report
    QTest::newRow("own folder -> no warning, stored") << u"own"_s << QString() << QString();
    QTest::newRow("4080-character folder -> too long, not stored")
            << u"long"_s << u"(4080 caratteri) è troppo lungo"_s << u"è troppo lungo"_s;
}

// These need a mount, a second user, or the immutable flag.
void TestRecordStore::storeProblemIsForetoldAsRoot_data()
{
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QString>("warning"); // a piece of it; empty: no warning
    QTest::addColumn<QString>("storeSays"); // a piece of the failed store's report
    QTest::newRow("folder of another user -> not writable, not stored")
            << u"foreign"_s << u"non si può scrivere: "_s + qt_error_string(EACCES)
            << qt_error_string(EACCES);
    QTest::newRow("read-only disk -> read-only, not stored")
            << u"readonly"_s << u"non si può scrivere: "_s + qt_error_string(EROFS)
            << qt_error_string(EROFS);
    QTest::newRow("full disk -> full, not stored")
            << u"full"_s << u"è pieno"_s << qt_error_string(ENOSPC);
    // A classmate could neither finish nor free a store of another's cut short.
    QTest::newRow("sticky folder -> no folder for a class, not stored")
            << u"sticky"_s << u"ha lo sticky bit"_s << u"ha lo sticky bit"_s;
    QTest::newRow("immutable a.txt -> protected, not stored")
            << u"immutable"_s << u"è protetto contro ogni modifica"_s
            << u"è protetto contro ogni modifica"_s;
    QTest::newRow("no free inodes -> no room for files, not stored")
            << u"inodes"_s << u"non ha più posto per nuovi file"_s
            << u"non ha più posto per nuovi file"_s;
    QTest::newRow("3 free blocks, first game -> full, not stored")
            << u"3blocks"_s << u"è pieno"_s << u"è pieno"_s;
    QTest::newRow("4 free blocks, first game -> no warning, stored")
            << u"4blocks"_s << QString() << QString();
}

void TestRecordStore::storeProblemIsForetold()
{
    foretoldAsStored();
}

void TestRecordStore::storeProblemIsForetoldAsRoot()
{
    foretoldAsStored();
}

// What a start foretells of a store agrees with what the store then does:
// a warning for each store that will fail, with its reason, and none for
// one that succeeds.
void TestRecordStore::foretoldAsStored()
{
    QFETCH(QString, setup);
    QFETCH(QString, warning);
    QFETCH(QString, storeSays);
    const bool root = ::geteuid() == 0;
    const bool tmpfs = setup == u"readonly" || setup == u"full" || setup == u"inodes"
            || setup.endsWith(u"blocks");
    // A folder of the player's own made read-only holds files they may
    // write: a teacher's set-up, stored in place; only another user's is not.
    if ((tmpfs || setup == u"sticky" || setup == u"immutable" || setup == u"foreign") && !root)
        QSKIP("needs root: a mount, a second user, or the immutable flag");
    QTemporaryDir base;
    QVERIFY(base.isValid());
    QCOMPARE(::chmod(QFile::encodeName(base.path()).constData(), 0755), 0);
    QString folder = base.path() + u"/classe/"_s;
    if (setup == u"long")
        folder = folderOfLength(base.path(), 4080);
    QVERIFY(QDir().mkpath(folder));
    const QByteArray native = QFile::encodeName(folder);
    if (tmpfs)
        QCOMPARE(::mount("tmpfs", native.constData(), "tmpfs", 0,
                         setup == u"inodes" ? "size=64k,nr_inodes=5,mode=0755"
                                            : "size=64k,mode=0755"),
                 0);
    const auto immutable = [&](bool on) {
        const int fd = ::open(QFile::encodeName(folder + u"a.txt"_s).constData(), O_RDONLY);
        int flags = 0;
        const bool done = fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0
                && ::ioctl(fd, FS_IOC_SETFLAGS,
                           &(flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL))
                        == 0;
        if (fd >= 0)
            ::close(fd);
        return done;
    };
    auto unmount = qScopeGuard([&] {
        if (tmpfs)
            ::umount(native.constData());
        if (setup == u"immutable")
            immutable(false);
    });
    const bool firstGame = setup.endsWith(u"blocks");
    WRITE_BYTES(folder + u"a.txt"_s, firstGame ? "" : "5\r\n");
    WRITE_BYTES(folder + u"n.txt"_s, firstGame ? "" : "Zeno\r\n");
    bool asNobody = false;
    if (setup == u"foreign") {
        QCOMPARE(::chmod(native.constData(), 0755), 0);
        asNobody = true;
    } else if (setup == u"readonly") {
        QCOMPARE(::mount("tmpfs", native.constData(), "tmpfs", MS_REMOUNT | MS_RDONLY, "size=64k"),
                 0);
    } else if (setup == u"full") {
        QFile filler(folder + u"filler"_s);
        QVERIFY(filler.open(QIODevice::WriteOnly));
        const QByteArray block(4096, 'x');
        while (filler.write(block) == block.size() && filler.flush()) { }
    } else if (setup == u"sticky") {
        QCOMPARE(::chmod(native.constData(), 01777), 0);
        asNobody = true;
    } else if (setup == u"immutable") {
        if (!immutable(true))
            QSKIP("this file system keeps no immutable flag");
    } else if (setup.endsWith(u"blocks")) {
        QFile filler(folder + u"filler"_s);
        QVERIFY(filler.open(QIODevice::WriteOnly));
        const QByteArray block(4096, 'x');
        while (filler.write(block) == block.size() && filler.flush()) { }
        filler.close();
        QVERIFY(filler.resize(filler.size() - 4096 * setup.left(1).toInt()));
    }

    const QByteArray received = inChild([&] {
        if (asNobody && (::setgid(65534) != 0 || ::setuid(65534) != 0))
            return QByteArray("<cannot become nobody>");
        ::signal(SIGXFSZ, SIG_IGN);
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
    const QString done = told.section(u'|', 1);
    if (warning.isEmpty()) {
        QCOMPARE(told, u"|stored"_s);
        return;
    }
    QVERIFY2(foretold.contains(warning), qPrintable(told));
    QVERIFY2(done.startsWith(u"failed: "_s) && done.contains(storeSays)
                     && done.endsWith(u"Il record non è stato registrato."_s),
             qPrintable(told));
    QVERIFY2(!done.contains(u"Impossibile eliminare"_s), qPrintable(told));
    // A failed store leaves nothing of its own behind.
    const QStringList left = QDir(folder).entryList(QDir::Files | QDir::Hidden);
    QVERIFY2(left.filter(u".new"_s).isEmpty() && !left.contains(u"record.lock"_s),
             qPrintable(left.join(u' ')));
}

// A class folder on a share, prepared by the administrator: on a day the
// share is not mounted, nothing is made or stored on the local disk under
// its mount point; the start and the report say so, a winning score is kept,
// and once the share is back the next start stores it.
void TestRecordStore::shareNotMountedIsNeverWrittenUnderAsRoot_data()
{
    QTest::addColumn<QString>("below"); // the folder's path below the mount point
    QTest::newRow("the folder is the mount point, made 2775 -> nothing stored under it")
            << QString();
    QTest::newRow("the folder below the mount point -> nothing made under it") << u"/classe"_s;
}

void TestRecordStore::shareNotMountedIsNeverWrittenUnderAsRoot()
{
    QFETCH(QString, below);
    if (::geteuid() != 0)
        QSKIP("needs root: mounts, and the administrator's command");
    QTemporaryDir base;
    QVERIFY(base.isValid());
    ShareMount mounts(base.path());
    if (!mounts.ready())
        QSKIP("cannot mount a ramfs here");
    const QString &server = mounts.server;
    const QString &share = mounts.share;
    const QByteArray sharePath = QFile::encodeName(share);
    QCOMPARE(::chmod(sharePath.constData(), 02775), 0); // as the README makes a folder
    QVERIFY(mounts.mount());
    QVERIFY(QDir().mkpath(base.filePath(u"etc/Quizzolo"_s)));
    const QString conf = base.filePath(u"etc/Quizzolo/Quizzolo.conf"_s);
    const QByteArray setting = "RecordFolder=" + sharePath + QFile::encodeName(below);
    WRITE_BYTES(conf, "# la classe\n" + setting + '\n');
    qputenv("XDG_CONFIG_DIRS", QFile::encodeName(base.filePath(u"etc"_s)));
    const QString folder = share + below + u'/';

    const records::FolderReport prepared = records::prepareRecordFolder({u"root"_s});
    QVERIFY2(prepared.storable, qPrintable(prepared.text));
    const QString made = below.isEmpty() ? u"La cartella %1 c'è già: non la cambio\n"_s
                                         : u"Creata la cartella %1 (root:root, 2775)\n"_s;
    QCOMPARE(prepared.text,
             (made
              + u"Creato il file %1a.txt, vuoto (root:root, 0664)\n"
                "Creato il file %1n.txt, vuoto (root:root, 0664)\n"
                "Scritto RecordFolderDisk=ramfs ramfs in %2: se un giorno la cartella non è su "
                "questo disco (un disco di rete non collegato), il gioco non vi registra\n"_s)
                     .arg(folder, conf));
    // The disk's kind and what the kernel says it is mounted from.
    QCOMPARE(bytesOf(conf), "# la classe\n" + setting + "\nRecordFolderDisk=ramfs ramfs\n");
    struct stat st;
    QCOMPARE(::stat(QFile::encodeName(folder).constData(), &st), 0);
    if (!below.isEmpty())
        QCOMPARE(int(st.st_mode & 07777), 02775);
    QCOMPARE(records::storeRecord(records::RecordFolder::locate(), 7, u"Ada"_s),
             records::StoreOutcome::Stored);

    // A day the share is not mounted: its mount point is an empty local folder.
    const records::RecordFolder atStart = records::RecordFolder::locate();
    QVERIFY(mounts.unmount());
    // A game that started before it went.
    QCOMPARE(records::storeRecord(atStart, 8, u"Bea"_s, 500), records::StoreOutcome::Kept);
    QCOMPARE(QDir(share).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList());
    const records::RecordFolder away = records::RecordFolder::locate();
    QVERIFY(!away.usable());
    QVERIFY2(away.problem().contains(u"non è sul disco preparato per lei (ramfs ramfs)"),
             qPrintable(away.problem()));
    const records::Opening opening = records::openRecord(away);
    QCOMPARE(opening.warning, away.problem());
    QString kept;
    QCOMPARE(records::storeRecord(away, 9, u"Ugo"_s, 500, {}, &kept), records::StoreOutcome::Kept);
    QVERIFY2(kept.contains(u"Il record è conservato"), qPrintable(kept));
    QVERIFY(!records::reportRecordFolder().storable);
    // Prepared again that day: nothing made underneath, the setting kept.
    const QByteArray settingBefore = bytesOf(conf);
    const records::FolderReport refused = records::prepareRecordFolder({u"root"_s});
    QVERIFY2(!refused.storable && refused.text.contains(u"Nulla è stato creato")
                     && refused.text.contains(u"--new-disk"),
             qPrintable(refused.text));
    QCOMPARE(bytesOf(conf), settingBefore);
    QCOMPARE(QDir(share).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList());

    // The share is back: the next start stores what was kept.
    QVERIFY(mounts.mount());
    const records::Opening back = records::openRecord(records::RecordFolder::locate());
    QCOMPARE(back.pair.record + u'|' + back.pair.holder, u"9\r\n|Ugo\r\n"_s);
    QCOMPARE(bytesOf(server + below + u"/a.txt"_s) + '|' + bytesOf(server + below + u"/n.txt"_s),
             QByteArray("9\r\n|Ugo\r\n"));
    // Prepared again: nothing that is there changes.
    const records::FolderReport again = records::prepareRecordFolder({u"root"_s});
    QVERIFY2(again.storable && again.text.contains(u"c'è già: non la cambio"_s)
                     && !again.text.contains(u"Creat"_s),
             qPrintable(again.text));
    QCOMPARE(bytesOf(server + below + u"/a.txt"_s), QByteArray("9\r\n"));
}

void TestRecordStore::prepareNeverWritesThroughAPupilsNameAsRoot_data()
{
    QTest::addColumn<QString>("trap");
    QTest::addColumn<QString>("told");
    QTest::newRow("the setting's folder writable by all -> setting not rewritten")
            << u"open setting"_s << u"in cui scrive solo root"_s;
    QTest::newRow("the folder above swapped for a pupil's link -> nothing made")
            << u"linked above"_s << u"è un collegamento simbolico"_s;
}

// Run as root, the administrator's command makes and rewrites nothing
// through a name someone else could have put in place.
void TestRecordStore::prepareNeverWritesThroughAPupilsNameAsRoot()
{
    QFETCH(QString, trap);
    QFETCH(QString, told);
    if (::geteuid() != 0)
        QSKIP("needs root: the administrator's command, another user's link");
    QTemporaryDir base;
    QVERIFY(base.isValid());
    QCOMPARE(::chmod(QFile::encodeName(base.path()).constData(), 0755), 0);
    const QString etc = base.filePath(u"etc/Quizzolo"_s);
    QVERIFY(QDir().mkpath(etc) && QDir().mkpath(base.filePath(u"elsewhere"_s)));
    const QByteArray setting
            = "RecordFolder=" + QFile::encodeName(base.filePath(u"srv/classe"_s)) + '\n';
    WRITE_BYTES(etc + u"/Quizzolo.conf"_s, setting);
    qputenv("XDG_CONFIG_DIRS", QFile::encodeName(base.filePath(u"etc"_s)));
    const QByteArray srv = QFile::encodeName(base.filePath(u"srv"_s));
    if (trap == u"open setting") {
        QVERIFY(QDir().mkpath(base.filePath(u"srv"_s)));
        QCOMPARE(::chmod(QFile::encodeName(etc).constData(), 0777), 0);
    } else {
        // Where pupils write, one of them put a link at srv.
        QCOMPARE(::chmod(QFile::encodeName(base.path()).constData(), 0777), 0);
        QCOMPARE(::symlink(QFile::encodeName(base.filePath(u"elsewhere"_s)).constData(),
                           srv.constData()),
                 0);
        QCOMPARE(::lchown(srv.constData(), 65534, 65534), 0);
    }
    const records::FolderReport report = records::prepareRecordFolder({u"root"_s});
    QVERIFY(!report.storable);
    QVERIFY2(report.text.contains(told), qPrintable(report.text));
    QCOMPARE(bytesOf(etc + u"/Quizzolo.conf"_s), setting);
    QCOMPARE(QDir(base.filePath(u"elsewhere"_s)).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
             QStringList());
}

// A class folder already there is the administrator's as she set it: its
// owner, group and mode stay.
void TestRecordStore::prepareLeavesAClassFolderAsItIsAsRoot()
{
    if (::geteuid() != 0)
        QSKIP("needs root: the administrator's command");
    QTemporaryDir base;
    QVERIFY(base.isValid());
    QCOMPARE(::chmod(QFile::encodeName(base.path()).constData(), 0755), 0);
    const QString etc = base.filePath(u"etc/Quizzolo"_s);
    QVERIFY(QDir().mkpath(etc));
    WRITE_BYTES(etc + u"/Quizzolo.conf"_s,
                "RecordFolder=" + QFile::encodeName(base.filePath(u"srv/%g"_s)) + '\n');
    qputenv("XDG_CONFIG_DIRS", QFile::encodeName(base.filePath(u"etc"_s)));
    const QByteArray classe = QFile::encodeName(base.filePath(u"srv/daemon"_s));
    QVERIFY(QDir().mkpath(QFile::decodeName(classe)));
    QCOMPARE(::chown(classe.constData(), 65534, 65534), 0);
    QCOMPARE(::chmod(classe.constData(), 0750), 0);
    const records::FolderReport report = records::prepareRecordFolder({u"daemon"_s});
    QVERIFY2(report.storable, qPrintable(report.text));
    QVERIFY2(report.text.contains(u"c'è già: non la cambio"), qPrintable(report.text));
    struct stat st;
    QCOMPARE(::stat(classe.constData(), &st), 0);
    QCOMPARE(int(st.st_uid), 65534);
    QCOMPARE(int(st.st_gid), 65534);
    QCOMPARE(int(st.st_mode & 07777), 0750);
}

// A folder per class on a share: on a day it is not mounted, a pupil's
// class is still known (the administrator prepared it), her winning score
// is kept for it and stored when the share is back; the teacher's view says
// the share is away; a class added that day makes nothing underneath.
void TestRecordStore::classOnADayTheShareIsAwayAsRoot()
{
    if (::geteuid() != 0)
        QSKIP("needs root: mounts, and the administrator's command");
    QTemporaryDir base;
    QVERIFY(base.isValid());
    ShareMount mounts(base.path());
    if (!mounts.ready())
        QSKIP("cannot mount a ramfs here");
    const QString &server = mounts.server;
    const QString &share = mounts.share;
    const QByteArray sharePath = QFile::encodeName(share);
    QVERIFY(mounts.mount());
    QVERIFY(QDir().mkpath(base.filePath(u"etc/Quizzolo"_s)));
    const QString conf = base.filePath(u"etc/Quizzolo/Quizzolo.conf"_s);
    WRITE_BYTES(conf, "RecordFolder=" + sharePath + "/%g\n");
    qputenv("XDG_CONFIG_DIRS", QFile::encodeName(base.filePath(u"etc"_s)));
    const records::FolderReport prepared = records::prepareRecordFolder({u"daemon"_s});
    QVERIFY2(prepared.storable, qPrintable(prepared.text));
    QVERIFY2(bytesOf(conf).contains("\nRecordFolderClasses=daemon\n"), bytesOf(conf).constData());
    records::LocateInputs pupil{records::RecordFolder::settingFiles(), {u"daemon"_s, u"users"_s}};
    pupil.ownFolder = base.filePath(u"home/data"_s);

    QVERIFY(mounts.unmount());
    const records::RecordFolder away
            = records::RecordFolder::locate(records::RecordFolder::Making::MakeMissing, pupil);
    QVERIFY(!away.usable());
    QCOMPARE(away.className(), u"daemon"_s);
    QVERIFY2(away.problem().contains(u"non è sul disco preparato"), qPrintable(away.problem()));
    QString why;
    QCOMPARE(records::storeRecord(away, 9, u"Ugo"_s, 500, {}, &why), records::StoreOutcome::Kept);
    QVERIFY2(why.contains(u"Il record è conservato"), qPrintable(why));
    // The teacher is told the share is away, class by class.
    const records::ClassRecords view = records::readClassRecords(pupil);
    QCOMPARE(view.rows.size(), 1);
    QCOMPARE(view.rows.constFirst().className, u"daemon"_s);
    QCOMPARE(view.rows.constFirst().state, records::ClassRecord::State::Missing);
    QVERIFY2(view.rows.constFirst().note.contains(u"non è sul disco preparato"),
             qPrintable(view.rows.constFirst().note));
    // A class added that day: nothing made underneath, the setting kept.
    const QByteArray settingBefore = bytesOf(conf);
    QVERIFY(!records::prepareRecordFolder({u"adm"_s}).storable);
    QCOMPARE(bytesOf(conf), settingBefore);
    QCOMPARE(QDir(share).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList());

    // The share is back: her next start stores what was kept.
    QVERIFY(mounts.mount());
    const records::Opening back = records::openRecord(
            records::RecordFolder::locate(records::RecordFolder::Making::MakeMissing, pupil));
    QCOMPARE(back.pair.record + u'|' + back.pair.holder, u"9\r\n|Ugo\r\n"_s);
    QCOMPARE(bytesOf(server + u"/daemon/a.txt"_s), QByteArray("9\r\n"));
    QCOMPARE(QDir(base.filePath(u"home/data"_s)).entryList(QDir::Files), QStringList());
}

// The teacher's view run as root reads as a pupil's start would: a record
// file a pupil gave a second name (to a file no pupil may read) is named,
// never shown.
void TestRecordStore::teachersViewAsRootShowsNoHardLinkAsRoot()
{
    if (::geteuid() != 0)
        QSKIP("needs root: the teacher's view as root");
    QTemporaryDir base;
    QVERIFY(base.isValid());
    QCOMPARE(::chmod(QFile::encodeName(base.path()).constData(), 0755), 0);
    const QString classe = base.filePath(u"classi/3A/"_s);
    QVERIFY(QDir().mkpath(classe));
    QCOMPARE(::chmod(QFile::encodeName(classe).constData(), 0777), 0);
    const QString secret = base.filePath(u"segreto.txt"_s);
    WRITE_BYTES(secret, "password di Anna\n");
    QCOMPARE(::chmod(QFile::encodeName(secret).constData(), 0600), 0);
    QCOMPARE(::link(QFile::encodeName(secret).constData(),
                    QFile::encodeName(classe + u"a.txt"_s).constData()),
             0);
    WRITE_BYTES(classe + u"n.txt"_s, "Bruno\r\n");
    const QString conf = base.filePath(u"Quizzolo.conf"_s);
    WRITE_BYTES(conf, "RecordFolder=" + QFile::encodeName(base.filePath(u"classi/%g"_s)) + '\n');
    const records::RecordsView view = records::viewRecords({{conf}, {}});
    QVERIFY2(!view.text.contains(u"password"), qPrintable(view.text));
    QVERIFY2(view.text.contains(u"a.txt ha anche un altro nome"), qPrintable(view.text));
    QCOMPARE(bytesOf(secret), QByteArray("password di Anna\n"));
}

void TestRecordStore::keptScoreAtTheNextStart_data()
{
    QTest::addColumn<QString>("meanwhile"); // what the next start finds
    QTest::addColumn<QByteArray>("pair"); // on disk after it
    QTest::addColumn<bool>("stillKept");
    QTest::newRow("the folder mended -> the kept score stored, kept no more")
            << u"mended"_s << QByteArray("10\r\n|Lia\r\n") << false;
    QTest::newRow("mended, a classmate's better record stored meanwhile -> it stays, kept no more")
            << u"better"_s << QByteArray("50\r\n|Zeno\r\n") << false;
    QTest::newRow("still broken -> kept again, nothing written")
            << u"broken"_s << QByteArray("<missing>|Bea\r\n") << true;
}

// A score that a class folder could not take waits in the player's own
// folder; the next start that can store it does, never over a better
// record, and one that cannot leaves it kept.
void TestRecordStore::keptScoreAtTheNextStart()
{
    QFETCH(QString, meanwhile);
    QFETCH(QByteArray, pair);
    QFETCH(bool, stillKept);
    QTemporaryDir base;
    QVERIFY(base.isValid());
    const QString classe = base.path() + u"/classe/"_s;
    const QString own = base.path() + u"/own/"_s;
    QVERIFY(QDir().mkpath(classe + u"a.txt"_s)); // no store can finish there
    WRITE_BYTES(classe + u"n.txt"_s, "Bea\r\n");
    QCOMPARE(::chmod(QFile::encodeName(classe).constData(), 0777), 0); // a class's
    const records::RecordFolder folder(classe, own);
    QString why;
    QCOMPARE(records::storeRecord(folder, 10, u"Lia"_s, 0, {}, &why), records::StoreOutcome::Kept);
    QCOMPARE(QDir(own).entryList(QDir::Files).size(), 1);

    if (meanwhile != u"broken") {
        QVERIFY(QDir(classe + u"a.txt"_s).removeRecursively());
        WRITE_BYTES(classe + u"a.txt"_s, meanwhile == u"better" ? "50\r\n" : "5\r\n");
        if (meanwhile == u"better")
            WRITE_BYTES(classe + u"n.txt"_s, "Zeno\r\n");
    }
    records::openRecord(folder);
    QCOMPARE(bytesOf(classe + u"a.txt"_s) + '|' + bytesOf(classe + u"n.txt"_s), pair);
    QCOMPARE(QDir(own).entryList(QDir::Files).size(), stillKept ? 1 : 0);
}

void TestRecordStore::classFolderByThePlayersGroup_data()
{
    QTest::addColumn<QString>("setting"); // RecordFolder=, under <base>
    QTest::addColumn<QStringList>("groups"); // the player's
    QTest::addColumn<QString>("expected"); // the folder, or <problem> and what it says
    // Prepared: classi/3A, classi/4B, classi/classe-5C, scuola/3A/quizzolo;
    // classi/5F is a file.
    QTest::newRow("one group with a folder -> its folder")
            << u"<base>/classi/%g"_s << QStringList{u"anna"_s, u"3A"_s, u"users"_s}
            << u"<base>/classi/3A/"_s;
    QTest::newRow("no group with a folder -> told, named, nothing stored")
            << u"<base>/classi/%g"_s << QStringList{u"anna"_s, u"users"_s}
            << u"<problem>Nessuno dei tuoi gruppi (anna, users) ha una cartella del record "
               "«<base>/classi/%g»…«quizzolo --record-folder --prepare CLASSE»"_s;
    QTest::newRow("no group at all -> told") << u"<base>/classi/%g"_s << QStringList{}
                                             << u"<problem>Nessuno dei tuoi gruppi (nessuno)"_s;
    QTest::newRow("two groups with a folder -> told, both named, nothing stored")
            << u"<base>/classi/%g"_s << QStringList{u"3A"_s, u"4B"_s, u"anna"_s}
            << u"<problem>Sei in più classi: i gruppi 3A, 4B hanno"_s;
    QTest::newRow("a group with a file at its name -> not a class")
            << u"<base>/classi/%g"_s << QStringList{u"5F"_s}
            << u"<problem>Nessuno dei tuoi gruppi (5F)"_s;
    // Never a step out of the folder of classes.
    QTest::newRow("groups named .. and . -> never the folder above")
            << u"<base>/classi/%g"_s << QStringList{u".."_s, u"."_s, u"3A"_s}
            << u"<base>/classi/3A/"_s;
    QTest::newRow("in the middle of the path -> that class's folder")
            << u"<base>/scuola/%g/quizzolo"_s << QStringList{u"3A"_s, u"4B"_s}
            << u"<base>/scuola/3A/quizzolo/"_s;
    QTest::newRow("inside a name -> that class's folder")
            << u"<base>/classi/classe-%g"_s << QStringList{u"3A"_s, u"5C"_s}
            << u"<base>/classi/classe-5C/"_s;
    QTest::newRow("%% -> a %, one folder for all, made")
            << u"<base>/cento%%"_s << QStringList{u"3A"_s} << u"<base>/cento%/"_s;
    QTest::newRow("%%g -> a % then a g, not the class")
            << u"<base>/classi/%%g"_s << QStringList{u"3A"_s} << u"<base>/classi/%g/"_s;
    QTest::newRow("%u -> a setting mistake, named")
            << u"<base>/classi/%u"_s << QStringList{u"3A"_s}
            << u"<problem>contiene «%u», che il gioco non conosce"_s;
    QTest::newRow("a % at the end -> a setting mistake, named")
            << u"<base>/classi/%g%"_s << QStringList{u"3A"_s}
            << u"<problem>contiene «%», che il gioco non conosce"_s;
    QTest::newRow("relative with %g -> not a whole path")
            << u"classi/%g"_s << QStringList{u"3A"_s} << u"<problem>non è un percorso completo"_s;
}

// A school's labs share one folder of classes: each pupil's record goes to
// her class's folder, found by her group, and a class folder is never made
// by a game. The locator is given the setting and the groups, so no user or
// group of the system is needed.
void TestRecordStore::classFolderByThePlayersGroup()
{
    QFETCH(QString, setting);
    QFETCH(QStringList, groups);
    QFETCH(QString, expected);
    QTemporaryDir base;
    QVERIFY(base.isValid());
    const auto expand = [&](QString text) { return text.replace(u"<base>"_s, base.path()); };
    for (const QString &prepared :
         {u"classi/3A"_s, u"classi/4B"_s, u"classi/classe-5C"_s, u"scuola/3A/quizzolo"_s})
        QVERIFY(QDir().mkpath(base.filePath(prepared)));
    WRITE_BYTES(base.filePath(u"classi/5F"_s), "not a folder");
    const QString conf = base.filePath(u"Quizzolo.conf"_s);
    WRITE_BYTES(conf, "RecordFolder=" + expand(setting).toUtf8() + '\n');
    const QStringList before = QDir(base.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);

    const records::RecordFolder folder
            = records::RecordFolder::locate(records::RecordFolder::Making::MakeMissing,
                                            {{base.filePath(u"none.conf"_s), conf}, groups});
    QCOMPARE(folder.origin(), records::RecordFolder::Origin::System);
    if (expected.startsWith(u"<problem>")) {
        QVERIFY(!folder.usable());
        for (const QString &part : expand(expected.mid(9)).split(u'…'))
            QVERIFY2(folder.problem().contains(part), qPrintable(folder.problem()));
        // Nothing made, nothing stored: the game plays and says so.
        QCOMPARE(records::openRecord(folder).warning, folder.problem());
        QString kept;
        QVERIFY_THROWS_EXCEPTION(QuizError,
                                 records::storeRecord(folder, 9, u"Ada"_s, 500, {}, &kept));
        QCOMPARE(QDir(base.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
        for (const QString &prepared : {u"classi/3A"_s, u"classi/4B"_s})
            QCOMPARE(QDir(base.filePath(prepared)).entryList(QDir::Files), QStringList());
        QVERIFY(!QFileInfo::exists(dir)); // nor kept in the player's own folder
        return;
    }
    QCOMPARE(folder.path(), expand(expected));
    // The record is the class's, and only the class's.
    QCOMPARE(records::storeRecord(folder, 9, u"Ada"_s), records::StoreOutcome::Stored);
    QCOMPARE(bytesOf(folder.path() + u"a.txt"_s), QByteArray("9\r\n"));
    const QStringList classes{u"classi/3A/"_s, u"classi/4B/"_s, u"classi/classe-5C/"_s,
                              u"scuola/3A/quizzolo/"_s};
    for (const QString &other : classes)
        if (base.filePath(other) != folder.path())
            QCOMPARE(QDir(base.filePath(other)).entryList(QDir::Files), QStringList());
}

void TestRecordStore::teachersViewReadsEachClass_data()
{
    QTest::addColumn<QString>("folder"); // how the class folder 3A stands
    QTest::addColumn<QString>("line"); // its line after the class, "<date>" the files' time
    QTest::newRow("a stored pair -> it, with the store's date")
            << u"stored"_s << u"12\tAda\t<date>\tregistrato\t<folder>\t-"_s;
    QTest::newRow("a store under way -> the journal's pair, with its date")
            << u"journal"_s << u"14\tBea\t<date>\tin corso\t<folder>\tuna registrazione"_s;
    QTest::newRow("a leftover that is no journal -> the files' pair")
            << u"torn journal"_s << u"12\tAda\t<date>\tregistrato\t<folder>\t-"_s;
    QTest::newRow("prepared, no record yet -> empty")
            << u"prepared"_s << u"-\t-\t-\tvuoto\t<folder>\t-"_s;
    QTest::newRow("the folder missing -> said")
            << u"missing"_s << u"-\t-\t-\tmanca\t<folder>\tla cartella non c'è"_s;
    QTest::newRow("the folder unreadable -> said, with the reason")
            << u"unreadable"_s << u"-\t-\t-\tilleggibile\t<folder>\tImpossibile aprire"_s;
    QTest::newRow("no record files -> not ready, and how to prepare")
            << u"no files"_s << u"-\t-\t-\tnon pronta\t<folder>\tmanca il file a.txt"_s;
    // Never opened to wait on.
    QTest::newRow("a FIFO at the holder's file -> not ready, named")
            << u"fifo"_s << u"-\t-\t-\tnon pronta\t<folder>\tn.txt è una FIFO"_s;
    // A pupil's name never drives the teacher's terminal.
    QTest::newRow("a holder with control and direction characters -> shown harmless")
            << u"controls"_s
            << u"12\tA\uFFFD[2J\uFFFDB\uFFFDC\uFFFDD\t<date>\tregistrato\t<folder>\t-"_s;
}

// What the teacher sees of a class, read as a start reads it, with no lock
// and nothing changed; by another user, who may read what pupils may.
void TestRecordStore::teachersViewReadsEachClass()
{
    QFETCH(QString, folder);
    QFETCH(QString, line);
    QTemporaryDir base;
    QVERIFY(base.isValid());
    QCOMPARE(::chmod(QFile::encodeName(base.path()).constData(), 0755), 0);
    const QString classe = base.filePath(u"classi/3A/"_s);
    const QString conf = base.filePath(u"Quizzolo.conf"_s);
    WRITE_BYTES(conf, "RecordFolder=" + QFile::encodeName(base.filePath(u"classi/%g"_s)) + '\n');
    QVERIFY(QDir().mkpath(folder == u"missing" ? base.filePath(u"classi"_s) : classe));
    QCOMPARE(::chmod(QFile::encodeName(base.filePath(u"classi"_s)).constData(), 0755), 0);
    if (folder != u"missing")
        QCOMPARE(
                ::chmod(QFile::encodeName(classe).constData(), folder == u"unreadable" ? 0 : 02775),
                0);
    const QString holder = folder == u"controls" ? u"A\x1b[2J\u202eB\tC\u0085D"_s : u"Ada"_s;
    if (folder == u"stored" || folder == u"journal" || folder == u"torn journal"
        || folder == u"controls") {
        WRITE_BYTES(classe + u"a.txt"_s, "12\r\n");
        WRITE_BYTES(classe + u"n.txt"_s, holder.toUtf8() + "\r\n");
    }
    if (folder == u"prepared" || folder == u"fifo")
        WRITE_BYTES(classe + u"a.txt"_s, "");
    if (folder == u"prepared")
        WRITE_BYTES(classe + u"n.txt"_s, "");
    if (folder == u"fifo")
        QCOMPARE(::mkfifo(QFile::encodeName(classe + u"n.txt"_s).constData(), 0644), 0);
    if (folder == u"journal")
        WRITE_BYTES(classe + u"record.journal"_s, records::journalText("14\r\n", "Bea\r\n"));
    if (folder == u"torn journal")
        WRITE_BYTES(classe + u"record.journal"_s, "14\r\nBe");
    // The store's time, as the files keep it: the newest of the pair's files.
    const QDateTime when(QDate(2026, 3, 1), QTime(10, 20));
    for (const QString &name : {u"a.txt"_s, u"n.txt"_s, u"record.journal"_s}) {
        const QDateTime at = name == u"a.txt" ? when.addSecs(-600) : when;
        const struct timespec times[2] = {{at.toSecsSinceEpoch(), 0}, {at.toSecsSinceEpoch(), 0}};
        ::utimensat(AT_FDCWD, QFile::encodeName(classe + name).constData(), times,
                    AT_SYMLINK_NOFOLLOW);
    }
    const auto listing = [&] { return folderListing(classe); };
    const QStringList before = listing();
    auto readable = qScopeGuard([&] { ::chmod(QFile::encodeName(classe).constData(), 0700); });

    // Another user: root reads through any mode.
    const QByteArray seen = inChild([&] {
        if (::geteuid() == 0
            && (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0))
            return QByteArray("<cannot become another user>");
        const records::RecordsView view = records::viewRecords({{conf}, {}}, {u"3A"_s});
        return (view.text + u'#' + (view.anyRead ? u'1' : u'0')).toUtf8();
    });
    const QString text = QString::fromUtf8(seen);
    const QStringList lines = text.section(u'#', 0, 0).split(u'\n');
    QCOMPARE(lines.size(), 3);
    QCOMPARE(lines[0], u"CLASSE\tRECORD\tCAMPIONE\tDATA\tSTATO\tCARTELLA\tNOTA"_s);
    QCOMPARE(lines[1].split(u'\t').size(), 7);
    const QString wanted = u"3A\t"_s
            + QString(line)
                      .replace(u"<date>"_s, u"2026-03-01 10:20"_s)
                      .replace(u"<folder>"_s, classe);
    QVERIFY2(lines[1].startsWith(wanted), qPrintable(lines[1] + u"\n"_s + wanted));
    const bool read
            = line.contains(u"registrato") || line.contains(u"in corso") || line.contains(u"vuoto");
    QCOMPARE(text.section(u'#', 1), read ? u"1"_s : u"0"_s);
    QCOMPARE(listing(), before);
}

void TestRecordStore::teachersViewOfEverySetting_data()
{
    QTest::addColumn<QString>("setting"); // RecordFolder=; null: no setting
    QTest::addColumn<QStringList>("asked"); // the classes named
    QTest::addColumn<QStringList>("shown"); // each line's first fields
    QTest::addColumn<QString>("problem");
    QTest::newRow("every class, sorted; other folders left out")
            << u"<base>/classi/classe-%g"_s << QStringList{}
            << QStringList{u"3A\t12\tAda"_s, u"4B\t-\t-"_s} << QString();
    QTest::newRow("the classes asked, in that order")
            << u"<base>/classi/classe-%g"_s << QStringList{u"4B"_s, u"9Z"_s, u".."_s}
            << QStringList{u"4B\t-\t-\t-\tvuoto"_s, u"9Z\t-\t-\t-\tmanca"_s,
                           u"..\t-\t-\t-\tmanca"_s}
            << QString();
    QTest::newRow("no class has a folder -> said, nothing read")
            << u"<base>/vuota/%g"_s << QStringList{} << QStringList{}
            << u"Nessuna classe ha una cartella del record"_s;
    QTest::newRow("one folder for all -> its line, no class")
            << u"<base>/classi/classe-3A"_s << QStringList{} << QStringList{u"-\t12\tAda"_s}
            << QString();
    QTest::newRow("one folder for all, classes asked -> said")
            << u"<base>/classi/classe-3A"_s << QStringList{u"3A"_s} << QStringList{}
            << u"Le classi si scelgono solo con una cartella per classe"_s;
    QTest::newRow("a setting mistake -> said")
            << u"<base>/classi/%x"_s << QStringList{} << QStringList{} << u"contiene «%x»"_s;
    QTest::newRow("no setting -> the player's own folder, not made yet")
            << QString() << QStringList{} << QStringList{u"-\t-\t-\t-\tmanca\t<own>"_s}
            << QString();
}

void TestRecordStore::teachersViewOfEverySetting()
{
    QFETCH(QString, setting);
    QFETCH(QStringList, asked);
    QFETCH(QStringList, shown);
    QFETCH(QString, problem);
    QTemporaryDir base;
    QVERIFY(base.isValid());
    const auto expand = [&](QString text) {
        return text.replace(u"<base>"_s, base.path()).replace(u"<own>"_s, dir);
    };
    for (const QString &folder : {u"classi/classe-3A"_s, u"classi/classe-4B"_s, u"classi/altro"_s,
                                  u"classi/classe-"_s, u"vuota"_s})
        QVERIFY(QDir().mkpath(base.filePath(folder)));
    WRITE_BYTES(base.filePath(u"classi/classe-3A/a.txt"_s), "12\r\n");
    WRITE_BYTES(base.filePath(u"classi/classe-3A/n.txt"_s), "Ada\r\n");
    WRITE_BYTES(base.filePath(u"classi/classe-4B/a.txt"_s), "");
    WRITE_BYTES(base.filePath(u"classi/classe-4B/n.txt"_s), "");
    WRITE_BYTES(base.filePath(u"classi/classe-5F"_s), "a file");
    const QString conf = base.filePath(u"Quizzolo.conf"_s);
    if (!setting.isNull())
        WRITE_BYTES(conf, "RecordFolder=" + expand(setting).toUtf8() + '\n');

    const records::RecordsView view = records::viewRecords({{conf}, {u"3A"_s}}, asked);
    QVERIFY2(view.problem.contains(expand(problem)), qPrintable(view.problem));
    QCOMPARE(view.problem.isEmpty(), problem.isEmpty());
    QStringList lines = view.text.split(u'\n', Qt::SkipEmptyParts);
    if (!lines.isEmpty())
        QCOMPARE(lines.takeFirst(), u"CLASSE\tRECORD\tCAMPIONE\tDATA\tSTATO\tCARTELLA\tNOTA"_s);
    QCOMPARE(lines.size(), shown.size());
    for (qsizetype i = 0; i < shown.size(); ++i)
        QVERIFY2(lines[i].startsWith(expand(shown[i])), qPrintable(lines[i]));
    QCOMPARE(view.anyRead, std::any_of(shown.cbegin(), shown.cend(), [](const QString &line) {
                 return line.contains(u"Ada") || line.contains(u"vuoto") || line.startsWith(u"4B");
             }));
    QVERIFY(!QFileInfo::exists(dir));
}

void TestRecordStore::reportSaysWhatItCannotKnowAsRoot_data()
{
    QTest::addColumn<QString>("setting");
    QTest::addColumn<QStringList>("rootSees"); // lines root's report has, and a pupil's not
    QTest::newRow("an existing folder -> ask as the pupil")
            << u"<base>/classe"_s
            << QStringList{u"Da root non si sa che cosa vale per un alunno"_s,
                           u"«runuser -u ALUNNO -- quizzolo --record-folder»"_s};
    QTest::newRow("a folder not made yet -> root's game would make it root's")
            << u"<base>/nuova"_s
            << QStringList{u"Attenzione: un gioco avviato da root la creerebbe di root"_s,
                           u"«quizzolo --record-folder --prepare GRUPPO»"_s,
                           u"Da root non si sa"_s};
    QTest::newRow("a folder per class -> the classes there")
            << u"<base>/classi/%g"_s
            << QStringList{u"Classi con una cartella: 3A, 4B"_s, u"Da root non si sa"_s};
}

// As root the administrator's check finds every store possible and is in no
// class: it says so, and how to ask as a pupil.
void TestRecordStore::reportSaysWhatItCannotKnowAsRoot()
{
    QFETCH(QString, setting);
    QFETCH(QStringList, rootSees);
    if (::geteuid() != 0)
        QSKIP("needs root");
    QTemporaryDir base;
    QVERIFY(base.isValid());
    QCOMPARE(::chmod(QFile::encodeName(base.path()).constData(), 0755), 0);
    for (const QString &folder : {u"etc/Quizzolo"_s, u"classe"_s, u"classi/3A"_s, u"classi/4B"_s})
        QVERIFY(QDir().mkpath(base.filePath(folder)));
    WRITE_BYTES(base.filePath(u"etc/Quizzolo/Quizzolo.conf"_s),
                "RecordFolder=" + QString(setting).replace(u"<base>"_s, base.path()).toUtf8());
    qputenv("XDG_CONFIG_DIRS", QFile::encodeName(base.filePath(u"etc"_s)));
    const QString asRoot = records::reportRecordFolder().text;
    const QString asPupil = QString::fromUtf8(inChild([] {
        if (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0)
            return QByteArray("<cannot become another user>");
        return records::reportRecordFolder().text.toUtf8();
    }));
    QVERIFY2(asPupil.startsWith(u"Cartella del record: "), qPrintable(asPupil));
    for (const QString &line : rootSees) {
        QVERIFY2(asRoot.contains(line), qPrintable(asRoot));
        QVERIFY2(!asPupil.contains(line), qPrintable(asPupil));
    }
}

QUIZZOLO_ROOT_ROWS_MAIN(TestRecordStore)
#include "tst_recordstore.moc"
