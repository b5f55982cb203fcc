// SPDX-FileCopyrightText: 2026 The Quizzolo authors
// SPDX-License-Identifier: GPL-3.0-or-later

// The record pair as a start finds it, with any bytes in either file and in
// the journal: the start's recovery never fails and leaves one pair; a
// record that reads as R is beaten exactly by a score above R, and after the
// store and a re-read it reads as that score.

#include "core/errors.h"
#include "core/textnumber.h"
#include "records/recordstore.h"
#include "support/bytes.h"

#include <QDir>
#include <QFile>
#include <cstdint>
#include <cstdlib>
#include <unistd.h>

namespace {

void check(bool holds)
{
    if (!holds)
        std::abort();
}

void put(const QString &path, const QByteArray &bytes)
{
    check(putBytes(path, bytes));
}

const QString &folder()
{
    // In memory: the store syncs every step.
    static const QString dir = [] {
        const QString d = QStringLiteral("/dev/shm/quizzolo-fuzz-%1/").arg(::getpid());
        QDir().mkpath(d);
        return d;
    }();
    return dir;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 4)
        return 0;
    const QString dir = folder();
    QDir(dir).removeRecursively();
    QDir().mkpath(dir);
    const int score = (data[0] | data[1] << 8) % 10000;
    const bool goodJournal = data[2] & 1;
    const QByteArray rest(reinterpret_cast<const char *>(data + 3), qsizetype(size - 3));
    const qsizetype cut1 = rest.size() ? (data[2] >> 1) % (rest.size() + 1) : 0;
    const QByteArray record = rest.left(cut1);
    const qsizetype cut2 = rest.size() - cut1 ? data[3] % (rest.size() - cut1 + 1) : 0;
    const QByteArray holder = rest.mid(cut1, cut2);
    const QByteArray journal = rest.mid(cut1 + cut2);

    put(dir + records::recordFileName, record);
    put(dir + records::holderFileName, holder);
    if (goodJournal) {
        // A journal as a store cut short by a kill leaves it: the start finishes the store.
        put(dir + records::journalFileName,
            "QUIZZOLO RECORD JOURNAL 1\n" + QByteArray::number(journal.size()) + '\n' + journal
                    + QByteArray::number(holder.size()) + '\n' + holder + "END\n");
    } else if (!journal.isEmpty()) {
        put(dir + records::journalFileName, journal);
    }

    records::Opening opening;
    try {
        opening = records::openRecord(dir);
    } catch (const QuizError &) {
        check(false); // no bytes may keep a start from reading the record
    }
    check(!QFile::exists(dir + records::journalFileName));
    // Only a journal whose two texts are single lines, as a store writes
    // them, is finished; any other is dropped.
    const auto oneLine = [](const QByteArray &line) {
        return line.size() <= records::maxReadBytes && line.endsWith("\r\n")
                && line.count('\n') == 1 && line.count('\r') == 1;
    };
    const bool finished = goodJournal && oneLine(journal) && oneLine(holder);
    const QByteArray found = bytesOf(dir + records::recordFileName);
    check(found == (finished ? journal : record));
    check(bytesOf(dir + records::holderFileName) == holder);
    check(opening.pair.record == QString::fromLocal8Bit(found.left(records::maxReadBytes)));

    const double R = textnumber::leadingNumberValue(opening.pair.record);
    const auto outcome = records::storeRecord(dir, qint16(score), QStringLiteral("Fuzz"));
    check((outcome == records::StoreOutcome::Stored) == (score > R));
    const QString reread = records::openRecord(dir).pair.record;
    if (outcome == records::StoreOutcome::Stored) {
        check(reread == QString::number(score) + QLatin1String("\r\n"));
        check(textnumber::leadingNumberValue(reread) == score);
        check(bytesOf(dir + records::holderFileName) == "Fuzz\r\n");
    } else {
        check(bytesOf(dir + records::recordFileName) == found);
    }
    check(QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).size() == 2);
    return 0;
}
