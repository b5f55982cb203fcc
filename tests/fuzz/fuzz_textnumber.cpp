// SPDX-FileCopyrightText: 2026 The Quizzolo authors
// SPDX-License-Identifier: GPL-3.0-or-later

// The number readers and the number patterns on any text: what they give
// must agree with one another, and nothing but our error may escape.

#include "core/errors.h"
#include "core/textnumber.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

using namespace Qt::StringLiterals;

using namespace textnumber;

namespace {

void check(bool holds)
{
    if (!holds)
        std::abort();
}

bool same(double a, double b)
{
    return a == b || (std::isnan(a) && std::isnan(b));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 3)
        return 0;
    const qint16 integer = qint16(data[0] | data[1] << 8);
    const QString text
            = QString::fromUtf8(reinterpret_cast<const char *>(data + 2), qsizetype(size - 2));

    // Leading blanks never change the leading number; it is always a number.
    const double leading = leadingNumberValue(text);
    check(!std::isnan(leading));
    check(same(leadingNumberValue(u" \t"_s + text), leading));

    // Rounding: the nearest 16-bit integer, or our overflow error.
    try {
        const qint16 rounded = roundToInteger(leading);
        check(std::fabs(rounded - leading) <= 0.5);
    } catch (const QuizError &) {
        check(!(leading > -32768.5 && leading < 32767.5));
    }

    // A count written with the game's patterns reads back as itself.
    for (const QString &pattern : {u"#0"_s, u"###0"_s, u"####0"_s, u"00"_s}) {
        const QString shown = numberPattern(integer, pattern);
        check(leadingNumberValue(shown) == integer);
    }
    // The clock text: hours, minutes and seconds with "00", joined by ':'.
    const int seconds = (data[0] | data[1] << 8) % 3600;
    const QString clock = numberPattern(0, u"00"_s) + u':' + numberPattern(seconds / 60, u"00"_s)
            + u':' + numberPattern(seconds % 60, u"00"_s);
    const QStringList parts = clock.split(u':');
    check(clock.size() == 8 && parts.size() == 3);
    check(parts[1].toInt() * 60 + parts[2].toInt() == seconds);

    // Any pattern: no crash, and its other characters are kept in order.
    const QString pattern = text.left(12);
    const QString shown = numberPattern(integer, pattern);
    QString others;
    for (QChar c : pattern)
        if (c != u'0' && c != u'#')
            others += c;
    QString kept;
    for (QChar c : shown)
        if (!c.isDigit() && c != u'-')
            kept += c;
    QString othersNoDigits;
    for (QChar c : others)
        if (!c.isDigit() && c != u'-')
            othersNoDigits += c;
    check(kept == othersNoDigits);
    return 0;
}
