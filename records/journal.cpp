// SPDX-FileCopyrightText: 2026 The Quizzolo authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "records/journal.h"

#include <QString>

namespace records {

namespace {

constexpr QByteArrayView journalHeader = "QUIZZOLO RECORD JOURNAL 1\n";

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
    const auto part = [&]() -> std::optional<QByteArray> {
        const qsizetype end = text.indexOf('\n', at);
        if (end <= at || end - at > 9)
            return std::nullopt;
        const QByteArray digits = text.mid(at, end - at);
        for (char c : digits)
            if (c < '0' || c > '9')
                return std::nullopt;
        const qsizetype length = digits.toLongLong();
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
    if (!holder || text.mid(at) != "END\n")
        return std::nullopt;
    return std::make_pair(*record, *holder);
}

} // namespace records
