// SPDX-FileCopyrightText: 2026 The Quizzolo authors
// SPDX-License-Identifier: GPL-3.0-or-later

// A class record folder shared by real pupils (as root, which makes them;
// skipped otherwise): what one pupil plants there never touches another's
// files nor stops another's game, and a teacher's own set-ups keep working.

#include "recordhelpers.h"
#include "records/folderreport.h"
#include "records/recordview.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

struct Pupil
{
    QString name;
    uid_t uid = 0;
    gid_t gid = 0;
    QString data; // her own data folder (XDG_DATA_HOME)
};

// Everything under the folder (the class folder left out): names, kinds,
// modes, owners and contents, so that any change shows.
QByteArray fingerprint(const QString &root, const QString &skip)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    QStringList paths;
    while (it.hasNext())
        paths << it.next();
    paths.sort();
    for (const QString &path : std::as_const(paths)) {
        if (path.startsWith(skip))
            continue;
        struct stat st;
        if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
            continue;
        hash.addData(QFile::encodeName(path));
        hash.addData(QByteArray::number(st.st_mode) + ' ' + QByteArray::number(st.st_uid) + ' '
                     + QByteArray::number(st.st_gid) + ' ' + QByteArray::number(st.st_size));
        if (S_ISREG(st.st_mode))
            hash.addData(bytesOf(path));
        if (S_ISLNK(st.st_mode))
            hash.addData(QFile::encodeName(QFile::symLinkTarget(path)));
    }
    return hash.result().toHex();
}

// Runs body in a child process as the pupil, member of the classes' groups,
// with umask 022.
QByteArray as(const Pupil &pupil, const std::vector<gid_t> &groups,
              const std::function<QByteArray()> &body)
{
    return inChild([&] {
        if (::setgroups(groups.size(), groups.data()) != 0 || ::setgid(pupil.gid) != 0
            || ::setuid(pupil.uid) != 0)
            return QByteArray("<cannot become the pupil>");
        ::umask(022);
        qputenv("XDG_DATA_HOME", QFile::encodeName(pupil.data));
        return body();
    });
}

QByteArray as(const Pupil &pupil, gid_t classGroup, const std::function<QByteArray()> &body)
{
    return as(pupil, std::vector<gid_t>{classGroup}, body);
}

// A start in the folder, then a store of 9 by Anna: what the start showed,
// its warning, and what the store did ("stored", "beaten", "kept: " and
// why, or "failed: " and its report), joined by '#'.
QString startThenStore(const records::RecordFolder &folder, int waitMs = 2000)
{
    records::Opening opening;
    try {
        opening = records::openRecord(folder);
    } catch (const QuizError &e) {
        return QStringLiteral("<the start failed> ") + e.message();
    }
    QString done;
    try {
        QString kept;
        const auto outcome
                = records::storeRecord(folder, 9, QStringLiteral("Anna"), waitMs, {}, &kept);
        done = outcome == records::StoreOutcome::Stored  ? QStringLiteral("stored")
                : outcome == records::StoreOutcome::Kept ? QStringLiteral("kept: ") + kept
                                                         : QStringLiteral("beaten");
    } catch (const QuizError &e) {
        done = QStringLiteral("failed: ") + e.message();
    }
    return opening.pair.record + u'|' + opening.pair.holder + u'#' + opening.warning + u'#' + done;
}

QString run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return QString::fromLocal8Bit(process.readAllStandardError());
    return QString();
}

} // namespace

class TestClassFolder : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void plantedTrapsHarmNoOne_data();
    void plantedTrapsHarmNoOne();
    void teachersSetUps_data();
    void teachersSetUps();
    void inPlaceStoreKilledAtEveryStep();
    void pranksNeverCostARecord_data();
    void pranksNeverCostARecord();
    void unreadableSettingIsToldAndPlays_data();
    void unreadableSettingIsToldAndPlays();
    void eachClassKeepsItsOwnRecord();

private:
    QTemporaryDir m_base;
    QTemporaryDir m_data; // each player's own data folder, apart from the class's
    QString m_suffix;
    QString m_group;
    gid_t m_gid = 0;
    QString m_group2; // another class
    gid_t m_gid2 = 0;
    Pupil m_anna, m_bruno;
    QString m_folder; // the class folder, with a separator
    QString m_home; // Anna's home, which no other pupil may change
};

void TestClassFolder::initTestCase()
{
    if (::geteuid() != 0)
        QSKIP("needs root to make pupils and their group");
    QVERIFY(m_base.isValid());
    QCOMPARE(::chmod(QFile::encodeName(m_base.path()).constData(), 0755), 0);
    // Names of this run alone: two runs at once never meet.
    m_suffix = QString::number(::getpid(), 36)
            + QString::number(QRandomGenerator::global()->bounded(36 * 36), 36);
    m_group = u"qzc"_s + m_suffix;
    QCOMPARE(run(u"groupadd"_s, {m_group}), QString());
    m_group2 = m_group + u'x';
    QCOMPARE(run(u"groupadd"_s, {m_group2}), QString());
    for (Pupil *p : {&m_anna, &m_bruno}) {
        p->name = (p == &m_anna ? u"qza"_s : u"qzb"_s) + m_suffix;
        QCOMPARE(run(u"useradd"_s,
                     {u"--no-create-home"_s, u"--user-group"_s, u"--groups"_s, m_group, p->name}),
                 QString());
        const passwd *pw = ::getpwnam(qPrintable(p->name));
        QVERIFY(pw);
        p->uid = pw->pw_uid;
        p->gid = pw->pw_gid;
        p->data = m_data.path() + u'/' + p->name;
        QVERIFY(QDir().mkpath(p->data));
        QCOMPARE(::chown(QFile::encodeName(p->data).constData(), p->uid, p->gid), 0);
    }
    QCOMPARE(::chmod(QFile::encodeName(m_data.path()).constData(), 0755), 0);
    qputenv("XDG_DATA_HOME", QFile::encodeName(m_data.path() + u"/root"_s));
    const group *gr = ::getgrnam(qPrintable(m_group));
    QVERIFY(gr);
    m_gid = gr->gr_gid;
    gr = ::getgrnam(qPrintable(m_group2));
    QVERIFY(gr);
    m_gid2 = gr->gr_gid;
}

void TestClassFolder::cleanupTestCase()
{
    if (m_suffix.isEmpty())
        return;
    for (const Pupil *p : {&m_anna, &m_bruno})
        if (!p->name.isEmpty())
            run(u"userdel"_s, {p->name});
    run(u"groupdel"_s, {m_group});
    run(u"groupdel"_s, {m_group2});
}

// A fresh class folder as the README sets it up (setgid, the group's, 2775)
// holding a pair, and Anna's home with the files a prank would aim at.
void TestClassFolder::init()
{
    // What a row kept for later stays with that row.
    for (const QString &data : {m_anna.data, m_bruno.data, m_data.path() + u"/root"_s})
        QDir(data + u"/tst_classfolder"_s).removeRecursively();
    const QString root = m_base.path() + u'/'
            + QString::fromLatin1(QCryptographicHash::hash(QTest::currentDataTag(),
                                                           QCryptographicHash::Md5)
                                          .toHex());
    QVERIFY(QDir().mkpath(root));
    m_folder = root + u"/classe/"_s;
    m_home = root + u"/anna/"_s;
    QVERIFY(QDir().mkpath(m_folder));
    QVERIFY(QDir().mkpath(m_home + u".config/autostart"_s));
    WRITE_BYTES(m_home + u".bashrc"_s, "# Anna's own settings\n");
    WRITE_BYTES(m_home + u"diario.txt"_s, "Anna's secret\n");
    QCOMPARE(run(u"chown"_s, {u"-R"_s, m_anna.name + u':' + m_anna.name, m_home}), QString());
    QCOMPARE(::chmod(QFile::encodeName(m_home).constData(), 0700), 0);
    QCOMPARE(::chmod(QFile::encodeName(m_home + u"diario.txt"_s).constData(), 0600), 0);
    QCOMPARE(::chown(QFile::encodeName(m_folder).constData(), 0, m_gid), 0);
    QCOMPARE(::chmod(QFile::encodeName(m_folder).constData(), 02775), 0);
    // The pair as an earlier store of Bruno's left it.
    QCOMPARE(as(m_bruno, m_gid,
                [&] {
                    try {
                        records::openRecord(m_folder);
                        records::storeRecord(m_folder, 5, u"Zeno"_s);
                        return QByteArray("ok");
                    } catch (const QuizError &e) {
                        return e.message().toUtf8();
                    }
                }),
             QByteArray("ok"));
}

void TestClassFolder::plantedTrapsHarmNoOne_data()
{
    QTest::addColumn<QString>("trap");
    QTest::addColumn<bool>("byRoot"); // the player is root, not Anna
    QTest::addColumn<QString>("warning"); // a piece of the start's warning; empty: none
    QTest::addColumn<QByteArray>("shown"); // what the start shows
    QTest::addColumn<bool>("stored");
    const QByteArray old = "5\r\n|Zeno\r\n";
    const QString link = u"è un collegamento simbolico"_s;
    QTest::newRow("a.txt a link to her .bashrc -> warned, not stored")
            << u"a.txt->.bashrc"_s << false << link << QByteArray("|") << false;
    QTest::newRow("a.txt a link to her .bashrc, root plays -> warned, not stored")
            << u"a.txt->.bashrc"_s << true << link << QByteArray("|") << false;
    QTest::newRow("a.txt a link to her private diary -> not shown, not stored")
            << u"a.txt->diario.txt"_s << false << link << QByteArray("|") << false;
    QTest::newRow("n.txt a dangling link into her autostart -> nothing made, not stored")
            << u"n.txt->.config/autostart/x.desktop"_s << false << link << QByteArray("|") << false;
    QTest::newRow("a.txt a hard link to Bruno's file -> his file kept, stored")
            << u"a.txt=hardlink"_s << false << QString() << QByteArray("7\r\n|Zeno\r\n") << true;
    QTest::newRow("a.txt.new a link to her .bashrc -> dropped, stored")
            << u"a.txt.new->.bashrc"_s << false << QString() << old << true;
    QTest::newRow("record.journal a link to her .bashrc -> dropped, stored")
            << u"record.journal->.bashrc"_s << false << QString() << old << true;
    QTest::newRow("journal writing an autostart entry -> dropped, stored")
            << u"record.journal=multiline"_s << false << QString() << old << true;
    QTest::newRow("journal of a one-line pair -> the record spoiled, not beaten")
            << u"record.journal=spoiled"_s << false << QString() << QByteArray("99\r\n|Bruno\r\n")
            << false;
    QTest::newRow("a.txt a FIFO -> warned, not stored, no hang")
            << u"a.txt=fifo"_s << false << u"FIFO"_s << QByteArray("|") << false;
    QTest::newRow("a.txt a folder -> warned, not stored")
            << u"a.txt=folder"_s << false << u"è una cartella"_s << QByteArray("|") << false;
    QTest::newRow("record.journal a folder -> warned, not stored")
            << u"record.journal=folder"_s << false << u"c'è una cartella"_s << old << false;
    QTest::newRow("a.txt a file no one can read -> warned, not stored")
            << u"a.txt=000"_s << false << u"non si può leggere"_s << QByteArray("|") << false;
    QTest::newRow("an old lock only Bruno can read -> taken over, stored")
            << u"record.lock=077"_s << false << QString() << old << true;
    QTest::newRow("record.lock a link to her diary -> warned, not stored")
            << u"record.lock->diario.txt"_s << false << link << old << false;
}

// Bruno plants a trap in the class folder; Anna (or root) starts a game
// there and stores 9. Nothing outside the folder changes, the start plays
// with a warning that tells the truth, and the store does what it says.
void TestClassFolder::plantedTrapsHarmNoOne()
{
    QFETCH(QString, trap);
    QFETCH(bool, byRoot);
    QFETCH(QString, warning);
    QFETCH(QByteArray, shown);
    QFETCH(bool, stored);
    const QString name = trap.section(u"->"_s, 0, 0).section(u'=', 0, 0);
    const QString target = trap.section(u"->"_s, 1);
    const QString kind = trap.section(u'=', 1);
    const QString path = m_folder + name;
    const QString brunos = m_folder + u"../bruno-own.txt"_s;
    WRITE_BYTES(brunos, "7\r\n");
    QCOMPARE(::chown(QFile::encodeName(brunos).constData(), m_bruno.uid, m_gid), 0);
    QCOMPARE(::chmod(QFile::encodeName(brunos).constData(), 0664), 0);

    const QByteArray planted = as(m_bruno, m_gid, [&]() -> QByteArray {
        const QByteArray native = QFile::encodeName(path);
        ::unlink(native.constData());
        if (!target.isEmpty())
            return ::symlink(QFile::encodeName(m_home + target).constData(), native.constData())
                            == 0
                    ? "ok"
                    : "symlink";
        if (kind == u"hardlink")
            return ::link(QFile::encodeName(brunos).constData(), native.constData()) == 0 ? "ok"
                                                                                          : "link";
        if (kind == u"fifo")
            return ::mkfifo(native.constData(), 0666) == 0 ? "ok" : "fifo";
        if (kind == u"folder")
            return ::mkdir(native.constData(), 0777) == 0 ? "ok" : "mkdir";
        QByteArray text;
        if (kind == u"multiline")
            text = records::journalText("1\r\n[Desktop Entry]\r\nExec=rm -rf ~\r\n", "x\r\n");
        else if (kind == u"spoiled")
            text = records::journalText("99\r\n", "Bruno\r\n");
        if (!putBytes(path, text))
            return "write";
        if (kind == u"000")
            return ::chmod(native.constData(), 0) == 0 ? "ok" : "chmod";
        if (kind == u"077") {
            const timespec old[2] = {{0, UTIME_OMIT}, {::time(nullptr) - 60, 0}};
            return ::chmod(native.constData(), 0600) == 0
                            && ::utimensat(AT_FDCWD, native.constData(), old, 0) == 0
                    ? "ok"
                    : "chmod";
        }
        return "ok";
    });
    QCOMPARE(planted, QByteArray("ok"));

    const QByteArray before = fingerprint(m_base.path(), m_folder.chopped(1));
    // An old lock is watched a little longer than a refresh before it is taken over.
    const int waitMs = kind == u"077" ? 9000 : 2000;
    const auto play = [&] { return startThenStore(m_folder, waitMs).toUtf8(); };
    const QString told = QString::fromUtf8(byRoot ? inChild(play) : as(m_anna, m_gid, play));
    const QString start = told.section(u'#', 0, 0);
    const QString warned = told.section(u'#', 1, 1);
    const QString done = told.section(u'#', 2);

    QCOMPARE(fingerprint(m_base.path(), m_folder.chopped(1)), before);
    QCOMPARE(start.toUtf8(), shown);
    if (warning.isEmpty())
        QVERIFY2(warned.isEmpty(), qPrintable(warned));
    else
        QVERIFY2(warned.contains(warning) && warned.contains(path), qPrintable(warned));
    if (stored) {
        QCOMPARE(done, u"stored"_s);
        QCOMPARE(bytesOf(m_folder + u"a.txt"_s), QByteArray("9\r\n"));
        QCOMPARE(bytesOf(m_folder + u"n.txt"_s), QByteArray("Anna\r\n"));
        for (const QString &file : {u"a.txt"_s, u"n.txt"_s}) {
            struct stat st;
            QCOMPARE(::lstat(QFile::encodeName(m_folder + file).constData(), &st), 0);
            QCOMPARE(int(st.st_mode & 07777), 0664);
            QCOMPARE(st.st_gid, m_gid);
        }
    } else {
        // A winning score the folder cannot take now is kept in the
        // player's own folder, never lost.
        QVERIFY2(done == u"beaten"
                         || (done.startsWith(u"kept: ")
                             && done.endsWith(u"se è ancora il migliore.")),
                 qPrintable(done));
        if (done != u"beaten")
            QCOMPARE(QDir((byRoot ? m_data.path() + u"/root"_s : m_anna.data)
                          + u"/tst_classfolder"_s)
                             .entryList({u"pending-*.journal"_s}, QDir::Files)
                             .size(),
                     1);
        // What the start foretold is why the store failed.
        if (!warning.isEmpty())
            QVERIFY2(done.contains(warning), qPrintable(done));
    }
    const QStringList left
            = QDir(m_folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QString &file : left)
        QVERIFY2(!file.endsWith(u".new"), qPrintable(file));
}

void TestClassFolder::teachersSetUps_data()
{
    QTest::addColumn<int>("folderMode");
    QTest::addColumn<int>("fileMode");
    QTest::addColumn<QString>("warning");
    QTest::addColumn<QByteArray>("after"); // the pair on disk after Anna's store of 9
    QTest::newRow("folder 0755, files 0666 -> stored in place")
            << 0755 << 0666 << QString() << QByteArray("9\r\n|Anna\r\n");
    QTest::newRow("folder 2775, a.txt frozen 0444 -> warned, never replaced")
            << 02775 << 0444 << u"è in sola lettura"_s << QByteArray("5\r\n|Zeno\r\n");
    QTest::newRow("folder 0755, files 0644 -> warned, not stored")
            << 0755 << 0644 << u"non si può scrivere"_s << QByteArray("5\r\n|Zeno\r\n");
}

// A teacher shares a record without a group (a folder pupils may not write,
// whose two files they may), or freezes it (a file no one may write).
void TestClassFolder::teachersSetUps()
{
    QFETCH(int, folderMode);
    QFETCH(int, fileMode);
    QFETCH(QString, warning);
    QFETCH(QByteArray, after);
    const QByteArray native = QFile::encodeName(m_folder);
    QCOMPARE(::chown(native.constData(), 0, (folderMode & S_ISGID) ? m_gid : 0), 0);
    QCOMPARE(::chmod(native.constData(), mode_t(folderMode)), 0);
    struct stat before;
    QCOMPARE(::stat(QFile::encodeName(m_folder + u"a.txt"_s).constData(), &before), 0);
    for (const QString &file : {u"a.txt"_s, u"n.txt"_s})
        QCOMPARE(::chmod(QFile::encodeName(m_folder + file).constData(),
                         file == u"a.txt" || folderMode == 0755 ? mode_t(fileMode) : 0664),
                 0);

    const QString told = QString::fromUtf8(
            as(m_anna, m_gid, [&] { return startThenStore(m_folder).toUtf8(); }));
    const QString warned = told.section(u'#', 1, 1);
    const QString done = told.section(u'#', 2);
    if (warning.isEmpty())
        QCOMPARE(warned + u'#' + done, u"#stored"_s);
    else
        QVERIFY2(warned.contains(warning) && done.startsWith(u"kept: ")
                         && done.endsWith(u"se è ancora il migliore."),
                 qPrintable(told));
    QCOMPARE(bytesOf(m_folder + u"a.txt"_s) + '|' + bytesOf(m_folder + u"n.txt"_s), after);
    // In place: the same file, its owner and mode kept; nothing beside it.
    struct stat now;
    QCOMPARE(::stat(QFile::encodeName(m_folder + u"a.txt"_s).constData(), &now), 0);
    QCOMPARE(now.st_ino, before.st_ino);
    QCOMPARE(int(now.st_mode & 07777), fileMode);
    QCOMPARE(QDir(m_folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList({u"a.txt"_s, u"n.txt"_s}));
}

// A store in place killed (as by a power cut) at each of its file-changing
// calls: the pair is the old one, the new one, or at worst the new record
// with the old holder, as when each file is simply rewritten; never an
// empty or half-written record.
void TestClassFolder::inPlaceStoreKilledAtEveryStep()
{
    const QByteArray native = QFile::encodeName(m_folder);
    QCOMPARE(::chown(native.constData(), 0, 0), 0);
    QCOMPARE(::chmod(native.constData(), 0755), 0);
    // The programs may sit in root's build folder: the pupil gets copies.
    const QString child = m_base.path() + u"/store_child"_s;
    const QString shim = m_base.path() + u"/killshim.so"_s;
    QFile::remove(child);
    QFile::remove(shim);
    QVERIFY(QFile::copy(QStringLiteral(STORE_CHILD), child));
    QVERIFY(QFile::copy(QStringLiteral(KILL_SHIM), shim));
    QCOMPARE(::chmod(QFile::encodeName(child).constData(), 0755), 0);
    QCOMPARE(::chmod(QFile::encodeName(shim).constData(), 0644), 0);

    bool completed = false;
    int kills = 0;
    for (int step = 1; step < 20 && !completed; ++step) {
        WRITE_BYTES(m_folder + u"a.txt"_s, "5\r\n");
        WRITE_BYTES(m_folder + u"n.txt"_s, "Zeno\r\n");
        for (const QString &file : {u"a.txt"_s, u"n.txt"_s})
            QCOMPARE(::chmod(QFile::encodeName(m_folder + file).constData(), 0666), 0);
        QProcess store;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(u"LD_PRELOAD"_s, shim);
        env.insert(u"ASAN_OPTIONS"_s,
                   env.value(u"ASAN_OPTIONS"_s) + u":verify_asan_link_order=0"_s);
        env.insert(u"KILL_DIR"_s, m_folder);
        env.insert(u"KILL_AT"_s, QString::number(step));
        store.setProcessEnvironment(env);
        const Pupil anna = m_anna;
        const gid_t classGroup = m_gid;
        store.setChildProcessModifier([anna, classGroup] {
            const gid_t groups[] = {classGroup};
            if (::setgroups(1, groups) != 0 || ::setgid(anna.gid) != 0 || ::setuid(anna.uid) != 0)
                ::_exit(3);
        });
        store.start(child, {m_folder, u"9"_s, u"Anna"_s});
        QVERIFY(store.waitForFinished(30000));
        const QByteArray pair
                = bytesOf(m_folder + u"a.txt"_s) + '|' + bytesOf(m_folder + u"n.txt"_s);
        if (store.exitStatus() == QProcess::NormalExit) {
            QVERIFY2(store.exitCode() == 0, store.readAllStandardError().constData());
            QCOMPARE(pair, QByteArray("9\r\n|Anna\r\n"));
            completed = true;
            break;
        }
        ++kills;
        QVERIFY2(pair == "5\r\n|Zeno\r\n" || pair == "9\r\n|Zeno\r\n" || pair == "9\r\n|Anna\r\n",
                 pair.constData());
    }
    QVERIFY(completed);
    QVERIFY(kills >= 3);
}

void TestClassFolder::pranksNeverCostARecord_data()
{
    QTest::addColumn<QString>("prank");
    QTest::addColumn<QString>("warning"); // a piece of the start's warning; empty: none
    QTest::addColumn<QByteArray>("shown"); // what the start shows
    QTest::addColumn<QString>("kept"); // a piece of why the store was kept
    QTest::newRow("in place, a.txt a hard link to the teacher's own file -> not shown, kept")
            << u"hardlink"_s << u"ha anche un altro nome"_s << QByteArray("|")
            << u"ha anche un altro nome"_s;
    QTest::newRow("in place, a flock held on a.txt -> waits its bound, kept")
            << u"flock"_s << QString() << QByteArray("5\r\n|Zeno\r\n")
            << u"lo tiene bloccato (processo "_s;
    QTest::newRow("the class folder swapped for a link to her home -> not followed, kept")
            << u"folderlink"_s << u"è un collegamento simbolico in"_s << QByteArray("|")
            << u"è un collegamento simbolico in"_s;
    QTest::newRow("sticky folder, a store cut short -> no hang, told, kept")
            << u"sticky"_s << u"ha lo sticky bit"_s << QByteArray("7\r\n|Bruno\r\n")
            << u"non può eliminarlo"_s;
}

// Bruno spoils the class's storing; Anna plays, within a bound, and the
// score she wins is kept in her own folder, never lost and never written
// where it must not go. Once the prank is over (the teacher mends the
// folder), her next start stores it.
void TestClassFolder::pranksNeverCostARecord()
{
    QFETCH(QString, prank);
    QFETCH(QString, warning);
    QFETCH(QByteArray, shown);
    QFETCH(QString, kept);
    const QByteArray folder = QFile::encodeName(m_folder);
    const QByteArray a = QFile::encodeName(m_folder + u"a.txt"_s);
    const QByteArray n = QFile::encodeName(m_folder + u"n.txt"_s);
    const QByteArray diary = QFile::encodeName(m_home + u"diario.txt"_s);
    // Anna is the teacher outside the class's group in place, a classmate
    // in the sticky folder.
    gid_t annasGroup = m_gid;
    int holding[2] = {-1, -1};
    pid_t holder = -1;
    if (prank == u"hardlink" || prank == u"flock") {
        for (const QByteArray &file : {a, n}) {
            QCOMPARE(::chown(file.constData(), 0, m_gid), 0);
            QCOMPARE(::chmod(file.constData(), 0666), 0);
        }
        annasGroup = m_anna.gid;
    }
    if (prank == u"hardlink") {
        // As Bruno could, on a computer where fs.protected_hardlinks is 0.
        QCOMPARE(::unlink(a.constData()), 0);
        QCOMPARE(::link(diary.constData(), a.constData()), 0);
    } else if (prank == u"flock") {
        int ready[2];
        QCOMPARE(::pipe(ready), 0);
        QCOMPARE(::pipe(holding), 0);
        holder = ::fork();
        if (holder == 0) {
            ::close(holding[1]);
            ::close(ready[0]);
            const gid_t groups[] = {m_gid};
            char go;
            const int fd = ::setgroups(1, groups) == 0 && ::setgid(m_bruno.gid) == 0
                            && ::setuid(m_bruno.uid) == 0
                    ? ::open(a.constData(), O_RDONLY)
                    : -1;
            if (fd < 0 || ::flock(fd, LOCK_EX) != 0 || ::write(ready[1], "x", 1) != 1)
                ::_exit(1);
            while (::read(holding[0], &go, 1) > 0) { }
            ::_exit(0);
        }
        ::close(ready[1]);
        ::close(holding[0]);
        char x;
        QCOMPARE(::read(ready[0], &x, 1), ssize_t(1));
        ::close(ready[0]);
    } else if (prank == u"folderlink") {
        // The class folder sits in a folder the class writes.
        const QByteArray above = QFile::encodeName(m_folder + u".."_s);
        QCOMPARE(::chown(above.constData(), 0, m_gid), 0);
        QCOMPARE(::chmod(above.constData(), 02775), 0);
        QCOMPARE(as(m_bruno, m_gid,
                    [&] {
                        const QByteArray classe = folder.chopped(1);
                        return ::rename(classe.constData(), (classe + ".vera").constData()) == 0
                                        && ::symlink(QFile::encodeName(m_home).constData(),
                                                     classe.constData())
                                                == 0
                                ? QByteArray("ok")
                                : QByteArray("swap");
                    }),
                 QByteArray("ok"));
    } else if (prank == u"sticky") {
        QCOMPARE(::chmod(folder.constData(), 01777), 0);
        // Bruno's store cut short by a logout: its lock and journal stay.
        QCOMPARE(as(m_bruno, m_gid,
                    [&] {
                        const pid_t gone = ::fork();
                        if (gone == 0)
                            ::_exit(0);
                        ::waitpid(gone, nullptr, 0);
                        const QByteArray lock = QByteArray::number(gone) + "\nquizzolo\n"
                                + QSysInfo::machineHostName().toUtf8() + "\nabc\n"
                                + bytesOf(u"/proc/sys/kernel/random/boot_id"_s).trimmed() + '\n';
                        return putBytes(m_folder + u"record.lock"_s, lock)
                                        && putBytes(m_folder + u"record.journal"_s,
                                                    records::journalText("7\r\n", "Bruno\r\n"))
                                ? QByteArray("ok")
                                : QByteArray("write");
                    }),
                 QByteArray("ok"));
    }

    // The administrator's setting names the class folder.
    const QString etc = m_data.path() + u"/etc"_s;
    QVERIFY(QDir().mkpath(etc + u"/Quizzolo"_s));
    WRITE_BYTES(etc + u"/Quizzolo/Quizzolo.conf"_s, "RecordFolder=" + folder + '\n');
    const auto classFolder = [&] {
        qputenv("XDG_CONFIG_DIRS", QFile::encodeName(etc));
        return records::RecordFolder::locate();
    };
    // The one read of the record, as the teacher's view makes it, shows what
    // the start shows, and names what it refuses.
    const QByteArray read = as(m_anna, annasGroup, [&] {
        try {
            const records::PairOnDisk pair = records::readRecord(classFolder());
            if (prank == u"hardlink" && !pair.hidden.contains(u"ha anche un altro nome"))
                return QByteArray("not named: ") + pair.hidden.toUtf8();
            return (pair.pair.record + u'|' + pair.pair.holder).toUtf8();
        } catch (const QuizError &) {
            return QByteArray("|");
        }
    });
    QCOMPARE(read, shown);
    QElapsedTimer clock;
    clock.start();
    const QString told = QString::fromUtf8(
            as(m_anna, annasGroup, [&] { return startThenStore(classFolder()).toUtf8(); }));
    if (holder > 0) {
        ::close(holding[1]);
        QCOMPARE(::waitpid(holder, nullptr, 0), holder);
    }
    QVERIFY2(clock.elapsed() < 10000, "a wait without a bound");
    QCOMPARE(told.section(u'#', 0, 0).toUtf8(), shown);
    const QString warned = told.section(u'#', 1, 1);
    if (warning.isEmpty())
        QVERIFY2(warned.isEmpty(), qPrintable(warned));
    else
        QVERIFY2(warned.contains(warning), qPrintable(warned));
    const QString done = told.section(u'#', 2);
    QVERIFY2(done.startsWith(u"kept: ") && done.contains(kept)
                     && done.endsWith(u"se è ancora il migliore."),
             qPrintable(done));
    QCOMPARE(bytesOf(m_home + u"diario.txt"_s), QByteArray("Anna's secret\n"));
    QVERIFY(!QFileInfo::exists(m_home + u"a.txt"_s));

    // The teacher mends the folder.
    if (prank == u"hardlink") {
        QCOMPARE(::unlink(a.constData()), 0);
        WRITE_BYTES(m_folder + u"a.txt"_s, "5\r\n");
        QCOMPARE(::chmod(a.constData(), 0666), 0);
    } else if (prank == u"folderlink") {
        const QByteArray classe = folder.chopped(1);
        QCOMPARE(::unlink(classe.constData()), 0);
        QCOMPARE(::rename((classe + ".vera").constData(), classe.constData()), 0);
    } else if (prank == u"sticky") {
        QCOMPARE(::unlink(QFile::encodeName(m_folder + u"record.lock"_s).constData()), 0);
        QCOMPARE(::chmod(folder.constData(), 02775), 0);
    }
    const QByteArray next = as(m_anna, annasGroup, [&] {
        const records::Opening opening = records::openRecord(classFolder());
        return (opening.pair.record + u'|' + opening.pair.holder).toUtf8();
    });
    QCOMPARE(next, QByteArray("9\r\n|Anna\r\n"));
    QCOMPARE(bytesOf(m_folder + u"a.txt"_s) + '|' + bytesOf(m_folder + u"n.txt"_s),
             QByteArray("9\r\n|Anna\r\n"));
    QCOMPARE(QDir(m_anna.data + u"/tst_classfolder"_s)
                     .entryList({u"pending-*.journal"_s}, QDir::Files),
             QStringList());
    QCOMPARE(bytesOf(m_home + u"diario.txt"_s), QByteArray("Anna's secret\n"));
}

void TestClassFolder::unreadableSettingIsToldAndPlays_data()
{
    QTest::addColumn<int>("confMode");
    QTest::addColumn<int>("confFolderMode");
    QTest::newRow("file 0600 -> told, nothing stored") << 0600 << 0755;
    QTest::newRow("its folder 0700 -> told, nothing stored") << 0644 << 0700;
}

// The administrator's own test as root works; a pupil cannot read the file:
// the start says so, the game plays, and nothing goes to the pupil's own
// folder in its place.
void TestClassFolder::unreadableSettingIsToldAndPlays()
{
    QFETCH(int, confMode);
    QFETCH(int, confFolderMode);
    const QString etc = m_folder + u"../etc"_s;
    QVERIFY(QDir().mkpath(etc + u"/Quizzolo"_s));
    WRITE_BYTES(etc + u"/Quizzolo/Quizzolo.conf"_s, "RecordFolder=" + QFile::encodeName(m_folder));
    QCOMPARE(::chmod(QFile::encodeName(etc + u"/Quizzolo/Quizzolo.conf"_s).constData(),
                     mode_t(confMode)),
             0);
    QCOMPARE(::chmod(QFile::encodeName(etc + u"/Quizzolo"_s).constData(), mode_t(confFolderMode)),
             0);
    const QString own = m_folder + u"../own"_s;
    qputenv("XDG_CONFIG_DIRS", QFile::encodeName(etc));
    qputenv("XDG_DATA_HOME", QFile::encodeName(own));
    auto restore = qScopeGuard([] {
        qunsetenv("XDG_CONFIG_DIRS");
        qunsetenv("XDG_DATA_HOME");
    });
    QCOMPARE(records::RecordFolder::locate().path(), m_folder); // root reads it

    const QString told = QString::fromUtf8(as(m_anna, m_gid, [&] {
        const records::RecordFolder folder = records::RecordFolder::locate();
        return (folder.path() + u'#' + startThenStore(folder)).toUtf8();
    }));
    // No folder, an empty pair, and the setting named in the warning.
    QVERIFY2(told.startsWith(u"#|#Non si può leggere l'impostazione della cartella del record"),
             qPrintable(told));
    QVERIFY2(told.contains(qt_error_string(EACCES)), qPrintable(told));
    QVERIFY2(told.endsWith(u"Il record non è stato registrato."), qPrintable(told));
    QVERIFY(!QFileInfo::exists(own));
    QCOMPARE(bytesOf(m_folder + u"a.txt"_s), QByteArray("5\r\n"));
}

// One folder of classes for the whole school: the administrator prepares a
// folder per class, each pupil's record goes to her class's by her group,
// and no pupil changes another class's record, whatever she aims at it.
void TestClassFolder::eachClassKeepsItsOwnRecord()
{
    const QString root = QDir::cleanPath(m_folder + u".."_s);
    const QString classes = root + u"/classi"_s;
    const QString etc = root + u"/etc"_s;
    QVERIFY(QDir().mkpath(classes) && QDir().mkpath(etc + u"/Quizzolo"_s));
    for (const QString &folder : {classes, etc, etc + u"/Quizzolo"_s})
        QCOMPARE(::chmod(QFile::encodeName(folder).constData(), 0755), 0);
    const QString conf = etc + u"/Quizzolo/Quizzolo.conf"_s;
    WRITE_BYTES(conf, "RecordFolder=" + QFile::encodeName(classes) + "/%g\n");
    qputenv("XDG_CONFIG_DIRS", QFile::encodeName(etc));
    auto restore = qScopeGuard([] { qunsetenv("XDG_CONFIG_DIRS"); });
    const QString first = classes + u'/' + m_group + u'/';
    const QString second = classes + u'/' + m_group2 + u'/';

    const records::FolderReport prepared = records::prepareRecordFolder({m_group, m_group2});
    QVERIFY2(prepared.storable, qPrintable(prepared.text));
    for (const auto &[folder, group, gid] :
         {std::tuple{first, m_group, m_gid}, std::tuple{second, m_group2, m_gid2}}) {
        QVERIFY2(prepared.text.contains(
                         u"Creata la cartella %1 (root:%2, 2775)\n"_s.arg(folder, group)),
                 qPrintable(prepared.text));
        struct stat st;
        QCOMPARE(::stat(QFile::encodeName(folder).constData(), &st), 0);
        QCOMPARE(int(st.st_mode & 07777), 02775);
        QCOMPARE(st.st_gid, gid);
        QCOMPARE(::stat(QFile::encodeName(folder + u"a.txt"_s).constData(), &st), 0);
        QCOMPARE(int(st.st_mode & 07777), 0664);
        QCOMPARE(st.st_gid, gid);
    }
    QVERIFY(bytesOf(conf).contains("\nRecordFolderDisk="));

    // Each pupil plays in her class.
    const auto plays = [&](const Pupil &pupil, const std::vector<gid_t> &groups, qint16 score,
                           const QString &name) {
        return QString::fromUtf8(as(pupil, groups, [&] {
            const records::RecordFolder folder = records::RecordFolder::locate();
            const records::Opening opening = records::openRecord(folder);
            QString done = opening.warning + u'#';
            try {
                QString kept;
                const auto outcome = records::storeRecord(folder, score, name, 2000, {}, &kept);
                done += outcome == records::StoreOutcome::Stored ? u"stored"_s
                                                                 : u"not stored: "_s + kept;
            } catch (const QuizError &e) {
                done += u"failed: "_s + e.message();
            }
            return (folder.path() + u'#' + done).toUtf8();
        }));
    };
    QCOMPARE(plays(m_anna, {m_gid}, 9, u"Anna"_s), first + u"##stored"_s);
    QCOMPARE(plays(m_bruno, {m_gid2}, 7, u"Bruno"_s), second + u"##stored"_s);
    const auto pair = [](const QString &folder) {
        return bytesOf(folder + u"a.txt"_s) + '|' + bytesOf(folder + u"n.txt"_s);
    };
    QCOMPARE(pair(first), QByteArray("9\r\n|Anna\r\n"));
    QCOMPARE(pair(second), QByteArray("7\r\n|Bruno\r\n"));
    const QByteArray secondBefore = fingerprint(second, QStringLiteral("\x01"));

    // Anna aims a store at the other class's folder: it is not hers to write.
    const QString aimed = QString::fromUtf8(as(m_anna, {m_gid}, [&] {
        try {
            QString kept;
            const auto outcome = records::storeRecord(second, 99, u"Anna"_s, 2000, {}, &kept);
            return (outcome == records::StoreOutcome::Stored ? u"stored"_s
                                                             : u"not stored: "_s + kept)
                    .toUtf8();
        } catch (const QuizError &e) {
            return (u"failed: "_s + e.message()).toUtf8();
        }
    }));
    QVERIFY2(!aimed.startsWith(u"stored"), qPrintable(aimed));
    // In both classes, she is told so and stores in neither.
    const QString both = plays(m_anna, {m_gid, m_gid2}, 50, u"Anna"_s);
    QVERIFY2(both.startsWith(u"#Sei in più classi: i gruppi %1, %2 hanno"_s.arg(m_group, m_group2))
                     && both.contains(u"#failed: Sei in più classi")
                     && both.endsWith(u"Il record non è stato registrato."),
             qPrintable(both));
    // In none, told so too.
    const QString none = plays(m_bruno, {}, 50, u"Bruno"_s);
    QVERIFY2(none.startsWith(u"#Nessuno dei tuoi gruppi (%1) ha una cartella"_s.arg(m_bruno.name)),
             qPrintable(none));
    QCOMPARE(pair(first), QByteArray("9\r\n|Anna\r\n"));
    QCOMPARE(fingerprint(second, QStringLiteral("\x01")), secondBefore);

    // The teacher, in no class group, sees both records.
    const QString seen = QString::fromUtf8(as(m_bruno, std::vector<gid_t>{}, [] {
        const records::RecordsView view = records::viewRecords(records::LocateInputs::ofProcess());
        return (view.text + u'#' + view.problem).toUtf8();
    }));
    QVERIFY2(seen.contains(u"\n%1\t9\tAnna\t"_s.arg(m_group))
                     && seen.contains(u"\n%1\t7\tBruno\t"_s.arg(m_group2)) && seen.endsWith(u'#'),
             qPrintable(seen));

    // Prepared again: nothing that is there changes.
    const records::FolderReport again = records::prepareRecordFolder({m_group, m_group2});
    QVERIFY2(again.storable && !again.text.contains(u"Creat"_s), qPrintable(again.text));
    QCOMPARE(pair(first), QByteArray("9\r\n|Anna\r\n"));
    QCOMPARE(fingerprint(second, QStringLiteral("\x01")), secondBefore);
}

QTEST_GUILESS_MAIN(TestClassFolder)
#include "tst_classfolder.moc"
