// SPDX-FileCopyrightText: 2026 The Quizzolo authors
// SPDX-License-Identifier: GPL-3.0-or-later

// A process that stores one record, as the end of a game does: the folder,
// the score and the holder on the command line. Exit status 0 when stored,
// 1 with the report on stderr when a step failed.

#include "core/errors.h"
#include "records/recordfiles.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 4)
        return 2;
    try {
        records::storeRecord(args[1], qint16(args[2].toInt()), args[3]);
    } catch (const QuizError &e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        return 1;
    }
    return 0;
}
