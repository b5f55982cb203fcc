// SPDX-FileCopyrightText: 2026 The Quizzolo authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "records/journal.h"

#include "core/errors.h"
#include "records/folderhandle.h"
#include "records/foldernames.h"
#include "records/pairfiles.h"
#include "records/recordlock.h"

#include <QString>
#include <QStringList>

namespace records {

namespace {

// Makes the replacement of the record and holder files recoverable by keeping both new lines in
// one journal. The text is first written under a fresh name and then renamed, so writeJournalAside
// must come before putJournalInPlace. After an interruption, finishPending replays a journal that
// parses whole, drops one that does not, and clears the leftovers.
constexpr QByteArrayView journalHeader = "QUIZZOLO RECORD JOURNAL 1\n";

// The line end may appear once, at the very end: "ab\r\n" passes, "a\nb\r\n" does not.
bool isOneLine(const QByteArray &line)
{
    return line.size() <= maxReadBytes && line.endsWith("\r\n") && line.count('\n') == 1
            && line.count('\r') == 1;
}

} // namespace

QByteArray journalText(const QByteArray &record, const QByteArray &holder)
{
    return journalHeader.toByteArray() + QByteArray::number(record.size()) + '\n' + record
            + QByteArray::number(holder.size()) + '\n' + holder + "END\n";
}

std::optional<std::pair<QByteArray, QByteArray>> parseJournal(const QByteArray &text)
{
    if (!text.startsWith(journalHeader))
        return std::nullopt;
    qsizetype at = journalHeader.size();
    // Each call reads one count and its line, then moves the shared cursor on. With the count 4 at
    // offset 26, just after the header, the line starts at 28 and the next count at 32.
    const auto part = [&]() -> std::optional<QByteArray> {
        const qsizetype end = text.indexOf('\n', at);
        // A missing newline gives -1, so the first test catches it along with an empty count. Nine
        // digits at most keep the arithmetic from overflowing.
        if (end <= at || end - at > 9)
            return std::nullopt;
        const QByteArray digits = text.mid(at, end - at);
        for (char c : digits)
            if (c < '0' || c > '9')
                return std::nullopt;
        const qsizetype length = digits.toLongLong();
        // Without this, mid() would quietly return a shorter line from a truncated journal.
        if (length > text.size() - (end + 1))
            return std::nullopt;
        at = end + 1 + length;
        const QByteArray line = text.mid(end + 1, length);
        if (!isOneLine(line))
            return std::nullopt;
        return line;
    };
    const auto record = part();
    if (!record)
        return std::nullopt;
    const auto holder = part();
    // Nothing may follow the end mark, and a text cut anywhere before it is refused.
    if (!holder || text.mid(at) != "END\n")
        return std::nullopt;
    return std::make_pair(*record, *holder);
}

std::optional<std::pair<QByteArray, QByteArray>> readJournal(const FolderHandle &folder)
{
    try {
        return parseJournal(folder.readHead(journalFileName, 4 * maxReadBytes));
    } catch (const QuizError &) {
        return std::nullopt;
    }
}

// Changes nothing, and does not look for the lock attempts that finishPending also clears.
bool leftSomething(const FolderHandle &folder)
{
    struct stat st;
    for (const QString &name : QStringList{journalFileName, freshName(journalFileName),
                                           freshName(recordFileName), freshName(holderFileName)})
        if (folder.look(name, &st))
            return true;
    const PairPlaces places(folder);
    for (const Place *place : {&places.record, &places.holder})
        if (place->elsewhere && place->folder->look(freshName(place->name), &st))
            return true;
    return false;
}

void finishPending(const FolderHandle &folder)
{
    struct stat st;
    if (folder.look(journalFileName, &st)) {
        if (const auto lines = readJournal(folder))
            replacePair(PairPlaces(folder), lines->first, lines->second);
        // Only after the pair is replaced: if that is cut short, the journal stays and the next
        // call replays the same lines.
        folder.remove(journalFileName);
        folder.sync();
    }
    // Never renamed into place, so it is removed unread.
    folder.remove(freshName(journalFileName));
    RecordLock::clearAttempts(folder);
    const PairPlaces places(folder);
    for (const Place *place : {&places.record, &places.holder})
        place->folder->remove(freshName(place->name));
}

void writeJournalAside(const FolderHandle &folder, const QByteArray &record,
                       const QByteArray &holder)
{
    folder.writeNew(freshName(journalFileName), journalText(record, holder), QString());
}

// From this rename on, finishPending completes the store instead of discarding it.
void putJournalInPlace(const FolderHandle &folder)
{
    folder.rename(freshName(journalFileName), journalFileName);
}

// Touches only the fresh name; a journal already in place stays.
void dropJournalAside(const FolderHandle &folder) noexcept
{
    folder.discard(freshName(journalFileName));
}

} // namespace records
