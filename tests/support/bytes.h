// SPDX-FileCopyrightText: 2026 The Quizzolo authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTest>

// Whole file, or "<missing>" when it cannot be read.
inline QByteArray bytesOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// The file holds exactly these bytes afterwards; false when it could not.
inline bool putBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// putBytes in a test function: a failure fails the test and ends it there,
// so that no test goes on with a broken fixture. (A helper that returns a
// value checks putBytes itself.)
#define WRITE_BYTES(path, bytes) QVERIFY2(putBytes((path), (bytes)), qPrintable(path))
