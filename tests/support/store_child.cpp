// SPDX-FileCopyrightText: 2026 The Quizzolo authors
// SPDX-License-Identifier: GPL-3.0-or-later

// A process that stores one record, as the end of a game does: the folder,
// the score and the holder on the command line, then how long it may wait
// for a lock, in milliseconds (ten minutes when not given). Exit status 0 when the
// store did its work, printing "stored", "beaten" (another copy stored a
// higher record meanwhile) or "kept" (to be stored later, the reason on
// stderr), after "waiting " when it waited for another copy's lock; 1 with
// the report on stderr when a step failed. With
// --start and the folder, it does what a start does with the files
// instead, and prints the pair it would show as "record|holder", then the
// start's warning on stderr. With --series, the folder and a count N, it
// stores the scores 1 to N in turn, each held by "P<score>". With --hold and
// the folder, it takes the lock as a store does, prints "held", and holds
// it (refreshing it) until its standard input closes: a live copy of the
// game storing on this computer.

#include "core/errors.h"
#include "records/folderhandle.h"
#include "records/recordstore.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    try {
        if (args.size() == 3 && args[1] == QLatin1String("--start")) {
            const auto opening = records::openRecord(args[2]);
            std::printf("%s|%s", qPrintable(opening.pair.record), qPrintable(opening.pair.holder));
            std::fprintf(stderr, "%s", qPrintable(opening.warning));
            return 0;
        }
        if (args.size() == 3 && args[1] == QLatin1String("--hold")) {
            const records::FolderHandle folder(args[2]);
            const records::LockAttempt taken = records::RecordLock::take(folder, 0);
            if (!taken.lock) {
                std::fprintf(stderr, "%s\n", qPrintable(records::lockFailure(folder, taken)));
                return 1;
            }
            std::printf("held\n");
            std::fflush(stdout);
            char c;
            while (std::fread(&c, 1, 1, stdin) == 1) { }
            return 0;
        }
        if (args.size() == 4 && args[1] == QLatin1String("--series")) {
            for (int score = 1; score <= args[3].toInt(); ++score)
                records::storeRecord(args[2], qint16(score), QStringLiteral("P%1").arg(score));
            return 0;
        }
        if (args.size() != 4 && args.size() != 5)
            return 2;
        const int waitMs = args.size() == 5 ? args[4].toInt() : records::defaultLockWaitMs;
        bool told = false;
        QString kept;
        const auto outcome = records::storeRecord(
                args[1], qint16(args[2].toInt()), args[3], waitMs,
                [&](const QString &) {
                    if (!told)
                        std::printf("waiting ");
                    std::fflush(stdout);
                    told = true;
                },
                &kept);
        std::printf("%s",
                    outcome == records::StoreOutcome::Stored         ? "stored"
                            : outcome == records::StoreOutcome::Kept ? "kept"
                                                                     : "beaten");
        std::fprintf(stderr, "%s", qPrintable(kept));
    } catch (const QuizError &e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        return 1;
    }
    return 0;
}
