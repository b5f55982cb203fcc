// SPDX-FileCopyrightText: 2026 The Quizzolo authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "bytes.h"
#include "core/errors.h"
#include "records/recordstore.h"
#include "records/recordview.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <functional>
#include <sys/wait.h>
#include <unistd.h>

// The player's own record folder, emptied, and made the one in effect: tests
// keep their files under ~/.qttest, apart from a real player's, and no
// record folder set for the whole computer reaches them (XDG_CONFIG_DIRS
// points nowhere).
inline QString freshOwnRecordFolder()
{
    QStandardPaths::setTestModeEnabled(true);
    qputenv("XDG_CONFIG_DIRS", "/nonexistent/quizzolo-test-config");
    const QString dir = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    QFileInfo info(dir);
    if (info.isDir())
        QDir(dir).removeRecursively();
    else if (info.exists())
        QFile::remove(dir);
    return dir + u'/';
}

// Runs body in a child process, so that a size limit or another user's
// identity stays there; what the body gave, or a note of what went wrong.
inline QByteArray inChild(const std::function<QByteArray()> &body)
{
    int channel[2];
    if (::pipe(channel) != 0)
        return "<no pipe>";
    const pid_t child = ::fork();
    if (child < 0)
        return "<no fork>";
    if (child == 0) {
        ::close(channel[0]);
        const QByteArray out = body();
        const bool sent = ::write(channel[1], out.constData(), out.size()) == out.size();
        ::_exit(sent ? 0 : 2);
    }
    ::close(channel[1]);
    QByteArray received;
    char buffer[512];
    for (ssize_t n; (n = ::read(channel[0], buffer, sizeof buffer)) > 0;)
        received.append(buffer, n);
    ::close(channel[0]);
    int status = 0;
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return "<the child failed> " + received;
    return received;
}

// What a start does with the folder: "record|holder" as it would show them,
// or the report of a failed start.
inline QByteArray startShows(const records::RecordFolder &folder)
{
    try {
        const auto opening = records::openRecord(folder);
        return (opening.pair.record + u'|' + opening.pair.holder).toUtf8();
    } catch (const QuizError &e) {
        return "<the start failed> " + e.message().toUtf8();
    }
}

// A folder nested in base whose path, separator included, is `length`
// characters long; every part fits a file name.
inline QString folderOfLength(const QString &base, int length)
{
    QString folder = base;
    while (length - folder.size() - 1 > 0) {
        const int remaining = length - int(folder.size()) - 1;
        int part = qMin(200, remaining - 1);
        if (remaining - (part + 1) == 1)
            --part; // never leave room for a bare separator only
        folder += u'/' + QString(part, u'c');
    }
    return QDir().mkpath(folder) ? folder + u'/' : QString();
}

// Every name in a folder with its size and time: equal listings, an
// unchanged folder.
inline QStringList folderListing(const QString &path)
{
    QStringList names;
    for (const QFileInfo &file :
         QDir(path).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot))
        names << file.fileName() + u' ' + QString::number(file.size()) + u' '
                        + file.lastModified().toString(Qt::ISODateWithMs);
    return names;
}

// Classes given by name, each with a folder of its name under /scuola/
// (never read: the tests that use it read through a reader of their own).
inline records::ClassPlaces placesOf(const QStringList &classes)
{
    records::ClassPlaces places;
    for (const QString &name : classes)
        places.places << records::ClassPlace{name, QStringLiteral("/scuola/") + name + u'/', {}};
    return places;
}
