// SPDX-FileCopyrightText: 2026 The Quizzolo authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/textnumber.h"

#include "core/errors.h"

#include <QCoreApplication>
#include <QTime>
#include <cfenv>
#include <cmath>
#include <ctime>
#include <limits>

namespace textnumber {

namespace {

// Turns typed text into 16-bit integers and turns numbers, times, dates and foreign text into
// something fit to show. An answer goes from leadingNumberValue, which lets scanNumber find where
// the number ends, through roundToInteger to the comparison with the product. Rounding and
// flooring share one range check, checkedInteger, which throws QuizError; integerAdd makes its
// own. The functions keep no state between calls.
bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t';
}

// Reads the longest number that starts at `from`; returns the index past it,
// or `from` when no digit was found.
qsizetype scanNumber(const QString &text, qsizetype from, double *value)
{
    qsizetype i = from;
    const qsizetype n = text.size();
    if (i < n && (text[i] == u'+' || text[i] == u'-'))
        ++i;
    const qsizetype digitsStart = i;
    while (i < n && text[i].isDigit() && text[i].unicode() < 128)
        ++i;
    qsizetype mantissaDigits = i - digitsStart;
    // The point is taken only with a digit on one side at least: "5." and ".5" are numbers, a lone
    // "." is not.
    if (i < n && text[i] == u'.') {
        qsizetype j = i + 1;
        while (j < n && text[j].isDigit() && text[j].unicode() < 128)
            ++j;
        mantissaDigits += j - i - 1;
        if (mantissaDigits > 0)
            i = j;
    }
    // A sign alone ends here too. The value is left unwritten, so callers must compare the
    // returned index with `from` before they use it.
    if (mantissaDigits == 0)
        return from;
    // The exponent counts only if digits follow: "3e2" is read as 300, while "3e" stops before the
    // letter and gives 3.
    if (i < n && (text[i] == u'e' || text[i] == u'E')) {
        qsizetype j = i + 1;
        if (j < n && (text[j] == u'+' || text[j] == u'-'))
            ++j;
        const qsizetype expStart = j;
        while (j < n && text[j].isDigit() && text[j].unicode() < 128)
            ++j;
        if (j > expStart)
            i = j;
    }
    *value = QStringView(text).mid(from, i - from).toString().toDouble();
    return i;
}

qint16 checkedInteger(double whole, double original)
{
    // Written as a negated range test so that NaN, for which both comparisons are false, throws as
    // well. The value must already be whole, since the cast would cut off a fraction; the original
    // serves the message alone.
    if (!(whole >= std::numeric_limits<qint16>::min()
          && whole <= std::numeric_limits<qint16>::max()))
        throw QuizError(QCoreApplication::translate("TextNumber",
                                                    "Overflow: il numero %1 non sta in un intero"
                                                    " (da -32768 a 32767).")
                                .arg(original));
    return qint16(whole);
}

} // namespace

QString numberPattern(double value, const QString &pattern)
{
    const bool negative = value < 0;
    // The sign is set aside until the end so that the filling below deals with digits alone.
    const QString digits = QString::number(std::fabs(std::nearbyint(value)), 'f', 0);

    qsizetype places = 0;
    qsizetype firstZero = -1;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == u'0' || pattern[i] == u'#') {
            if (pattern[i] == u'0' && firstZero < 0)
                firstZero = places;
            ++places;
        }
    }
    // A pattern without places comes back unchanged whatever the value; the clock's start relies
    // on this with "15".
    if (places == 0)
        return pattern;

    // Places from the first '0' on are always filled.
    const qsizetype minDigits = firstZero < 0 ? 0 : places - firstZero;
    // A zero vanishes when the pattern has no '0' place: "#0" shows "0", but "##" shows nothing.
    QString filled = digits == u"0" && minDigits == 0 ? QString() : digits;
    while (filled.size() < minDigits)
        filled.prepend(u'0');

    // Filled from the right, with `next` counting the digits still to place. For 123 in "00", the
    // last place takes the 3 and the first takes the remaining "12", so no digit is lost.
    QString out;
    qsizetype next = filled.size();
    for (qsizetype i = pattern.size() - 1; i >= 0; --i) {
        const QChar c = pattern[i];
        if (c != u'0' && c != u'#') {
            out.prepend(c);
            continue;
        }
        --places;
        if (places == 0) {
            // The first place takes every digit left over.
            out.prepend(filled.left(next));
            next = 0;
        } else if (next > 0) {
            out.prepend(filled[--next]);
        }
    }
    return negative && !filled.isEmpty() ? u'-' + out : out;
}

QString mediumTime(double days, const QLocale &locale)
{
    // Taking the floor keeps the fraction from 0 up to 1 for negative days too.
    const double dayFraction = days - std::floor(days);
    // Rounding to whole seconds absorbs the error of the division by 86400. It can reach 86400
    // just before midnight, and the remainder turns that into 0, a time addSecs can give.
    const QTime time = QTime(0, 0).addSecs(int(std::lround(dayFraction * 86400.0)) % 86400);
    // A locale without AM/PM designators keeps the English ones: the 12-hour
    // clock needs them. The designator is written as the locale writes it
    // ("a. m."), which Qt's "AP" would upper-case.
    const QLocale designators = locale.amText().isEmpty() ? QLocale::c() : locale;
    const QString designator = time.hour() < 12 ? designators.amText() : designators.pmText();
    // Hours 0 and 12 both read as 12, and 13 reads as 1. The designator was chosen from the
    // 24-hour value, which is lost in the time built below.
    const int hour12 = time.hour() % 12 == 0 ? 12 : time.hour() % 12;
    return designators.toString(QTime(hour12, time.minute()), QStringLiteral("hh:mm")) + u' '
            + designator;
}

double leadingNumberValue(const QString &text)
{
    qsizetype i = 0;
    while (i < text.size() && isBlank(text[i]))
        ++i;
    double value = 0.0;
    if (scanNumber(text, i, &value) == i)
        return 0.0;
    return value;
}

qint16 roundToInteger(double value)
{
    // Round-to-nearest mode takes halves to the even neighbour.
    const int savedMode = std::fegetround();
    // Set explicitly because nearbyint follows the thread's current mode: 2.5 gives 2 and 3.5
    // gives 4. The old mode is restored before the range check, which may throw.
    std::fesetround(FE_TONEAREST);
    const double rounded = std::nearbyint(value);
    std::fesetround(savedMode);
    return checkedInteger(rounded, value);
}

bool answerIsRight(const QString &answer, qint16 product)
{
    const double value = leadingNumberValue(answer);
    // The bounds lie half a unit outside the 16-bit range and are themselves excluded, so whatever
    // passes rounds without an overflow: 32767.4 goes on, 32767.5 is wrong at once. Text without a
    // number counts as 0.
    if (!(value > std::numeric_limits<qint16>::min() - 0.5
          && value < std::numeric_limits<qint16>::max() + 0.5))
        return false;
    return roundToInteger(value) == product;
}

qint16 integerPart(double value)
{
    // Floor goes down for negatives as well: 2.4 gives 2, -0.5 gives -1.
    return checkedInteger(std::floor(value), value);
}

qint16 integerAdd(qint16 a, qint16 b)
{
    // Added as int so that 32767 + 1 is seen as 32768 and can be refused before narrowing.
    const int sum = int(a) + int(b);
    if (sum < std::numeric_limits<qint16>::min() || sum > std::numeric_limits<qint16>::max())
        throw QuizError(QCoreApplication::translate("TextNumber",
                                                    "Overflow: %1 + %2 non sta in un intero"
                                                    " (da -32768 a 32767).")
                                .arg(a)
                                .arg(b));
    return qint16(sum);
}

QString shortDate(const QDate &date, const QLocale &locale)
{
    if (locale.language() != QLocale::C)
        return locale.toString(date, QLocale::ShortFormat);
    std::tm day{};
    // std::tm counts years from 1900 and months from 0, so December 2026 is stored as 126 and 11.
    day.tm_year = date.year() - 1900;
    day.tm_mon = date.month() - 1;
    day.tm_mday = date.day();
    char text[64];
    // strftime returns 0 when the text does not fit and leaves the buffer undefined; passing the
    // length on then yields an empty string.
    const size_t length = std::strftime(text, sizeof text, "%x", &day);
    return QString::fromLocal8Bit(text, qsizetype(length));
}

QString spokenDate(const QDate &date)
{
    // Italian is fixed here, whatever locale the program runs in.
    return QLocale(QLocale::Italian, QLocale::Italy).toString(date, QStringLiteral("d MMMM yyyy"));
}

QString firstLine(const QString &text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'\r' || text[i] == u'\n')
            return text.left(i);
    }
    return text;
}

namespace {

bool hiddenInCaption(char32_t c)
{
    // Joiners such as U+200D fall outside these ranges and stay.
    return (c < 0x20 && c != u'\t' && c != u'\n' && c != u'\r') || (c >= 0x7f && c <= 0x9f)
            || (c >= 0x202a && c <= 0x202e) || (c >= 0x2066 && c <= 0x2069);
}

bool hiddenInField(char32_t c)
{
    // Goes by Unicode category, so U+200D, a format character, is hidden here although a caption
    // keeps it.
    switch (QChar::category(c)) {
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Other_Surrogate:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
        return true;
    default:
        return false;
    }
}

} // namespace

QString shownSafely(const QString &text, ShownIn where)
{
    QString shown;
    shown.reserve(text.size());
    // Working in UCS-4 judges a character beyond U+FFFF as one, not as two surrogate halves. Each
    // hidden character leaves one mark in its place, so the reader can see that something stood
    // there.
    for (const char32_t c : text.toUcs4()) {
        if (where == ShownIn::Caption ? hiddenInCaption(c) : hiddenInField(c))
            shown += QChar(QChar::ReplacementCharacter);
        else
            shown += QString::fromUcs4(&c, 1);
    }
    return shown;
}

} // namespace textnumber
