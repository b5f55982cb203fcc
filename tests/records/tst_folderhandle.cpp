// SPDX-FileCopyrightText: 2026 The Quizzolo authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "bytes.h"
#include "records/folderhandle.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <fcntl.h>
#include <sys/stat.h>

using namespace Qt::StringLiterals;

// The one rule for "is it still the same file": the lock's watch, the
// removal of a dead lock and the start's reading of a pair all use it.
class TestFolderHandle : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void sameFile_data();
    void sameFile();
};

void TestFolderHandle::sameFile_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("sameFile");
    QTest::addColumn<bool>("sameVersion");
    QTest::newRow("nothing done -> the same version") << u"none"_s << true << true;
    QTest::newRow("the name replaced by a new file, same bytes -> another file")
            << u"replaced"_s << false << false;
    QTest::newRow("the same inode rewritten, same size, an hour later -> another version")
            << u"rewritten"_s << true << false;
    QTest::newRow("the same inode grown -> another version") << u"grown"_s << true << false;
    QTest::newRow("the same inode number on another device -> another file")
            << u"device"_s << false << false;
    QTest::newRow("removed -> another file") << u"removed"_s << false << false;
}

void TestFolderHandle::sameFile()
{
    QFETCH(QString, change);
    QFETCH(bool, sameFile);
    QFETCH(bool, sameVersion);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(u"a.txt"_s);
    QVERIFY(putBytes(path, "5\r\n"));
    const records::FolderHandle folder(dir.path());
    const records::FileVersion before = folder.version(u"a.txt"_s);
    QVERIFY(before.there);
    records::FileVersion after;
    const QByteArray native = QFile::encodeName(path);
    if (change == u"replaced") {
        QVERIFY(putBytes(path + u".new"_s, "5\r\n"));
        QCOMPARE(::rename(QFile::encodeName(path + u".new"_s).constData(), native.constData()), 0);
    } else if (change == u"rewritten") {
        QVERIFY(putBytes(path, "7\r\n"));
        const struct timespec times[2]
                = {{before.modified.tv_sec + 3600, 0}, {before.modified.tv_sec + 3600, 0}};
        QCOMPARE(::utimensat(AT_FDCWD, native.constData(), times, 0), 0);
    } else if (change == u"grown") {
        QVERIFY(putBytes(path, "50\r\n"));
    } else if (change == u"removed") {
        QVERIFY(QFile::remove(path));
    }
    after = folder.version(u"a.txt"_s);
    if (change == u"device")
        ++after.device;
    QCOMPARE(after.sameFile(before), sameFile);
    QCOMPARE(after == before, sameVersion);
    QCOMPARE(before == after, sameVersion);
    // What was judged is removed only while it stands as judged (the other
    // device is a copy's, the disk's file is unchanged).
    QCOMPARE(folder.removeIfSame(u"a.txt"_s, before), 0);
    const bool changedOnDisk = change != u"none" && change != u"device" && change != u"removed";
    QCOMPARE(QFileInfo::exists(path), changedOnDisk);
}

QTEST_GUILESS_MAIN(TestFolderHandle)
#include "tst_folderhandle.moc"
