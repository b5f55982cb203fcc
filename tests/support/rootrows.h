// SPDX-FileCopyrightText: 2026 The Quizzolo authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QMetaMethod>
#include <QObject>
#include <QStringList>
#include <QTest>
#include <cstdio>

// A test program whose functions ending in "AsRoot" need root (a mount, a
// second user, the immutable flag). ctest runs it twice: as a unit test,
// which runs every other function and never those; and, with
// QUIZZOLO_TEST_ROWS=root, in the root preset, which runs those alone (each
// skips saying why when not root). So no row is skipped unseen in the fast
// suite, and none runs twice. Functions named on the command line run as
// asked.
namespace rootrows {

inline bool needsRoot(const QByteArray &function)
{
    return function.endsWith("AsRoot");
}

inline int exec(QObject &test, int argc, char **argv)
{
    QStringList args;
    for (int i = 0; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    const bool asked = argc > 1;
    const bool rootRows = qgetenv("QUIZZOLO_TEST_ROWS") == "root";
    if (!asked) {
        const QMetaObject *meta = test.metaObject();
        for (int i = meta->methodOffset(); i < meta->methodCount(); ++i) {
            const QMetaMethod method = meta->method(i);
            const QByteArray name = method.name();
            if (method.methodType() != QMetaMethod::Slot || method.access() != QMetaMethod::Private
                || method.parameterCount() != 0 || name.endsWith("_data") || name == "init"
                || name == "cleanup" || name == "initTestCase" || name == "cleanupTestCase")
                continue;
            if (needsRoot(name) == rootRows)
                args << QString::fromLatin1(name);
        }
        if (args.size() == 1) {
            std::puts(rootRows ? "skipped: this program has no rows that need root"
                               : "skipped: every row of this program needs root");
            return 0;
        }
    }
    return QTest::qExec(&test, args);
}

} // namespace rootrows

// QTEST_GUILESS_MAIN, choosing the rows as rootrows::exec says.
#define QUIZZOLO_ROOT_ROWS_MAIN(TestObject)                                                        \
    int main(int argc, char *argv[])                                                               \
    {                                                                                              \
        QTest::Internal::callInitMain<TestObject>();                                               \
        QCoreApplication app(argc, argv);                                                          \
        app.setAttribute(Qt::AA_Use96Dpi, true);                                                   \
        TestObject test;                                                                           \
        QTEST_SET_MAIN_SOURCE_PATH                                                                 \
        return rootrows::exec(test, argc, argv);                                                   \
    }
