// SPDX-FileCopyrightText: 2026 The Quizzolo authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QDate>
#include <QLocale>
#include <QString>
#include <QtGlobal>

// Conversions between numbers and text, as the game's window shows and reads
// them. Failing conversions throw QuizError.
namespace textnumber {

// '0' is a digit always shown, '#' a digit shown only where significant;
// other characters are copied. Digits beyond the places are all shown.
QString numberPattern(double value, const QString &pattern);

// The time of day of a count of days: two-digit hours and minutes on a
// 12-hour clock, then the locale's AM/PM designator.
QString mediumTime(double days, const QLocale &locale = QLocale());

// Blanks at the start skipped, then the number that starts the text (sign,
// digits, decimal point, exponent); the rest ignored; 0 when there is none.
double leadingNumberValue(const QString &text);

// Nearest 16-bit integer, a half going to the even neighbour; overflow error
// outside -32768..32767.
qint16 roundToInteger(double value);

// Whether a typed or pasted answer is the product: its leading-number value
// rounded to a 16-bit integer. A value no 16-bit integer holds cannot be the product: it
// is simply wrong, never an overflow.
bool answerIsRight(const QString &answer, qint16 product);

// Largest whole number not above the value, as a 16-bit integer.
qint16 integerPart(double value);

// 16-bit sum with the overflow error of the game's 16-bit arithmetic.
qint16 integerAdd(qint16 a, qint16 b);

// The text up to its first line break (CR or LF), as a one-line text box
// keeps a pasted text.
QString firstLine(const QString &text);

// The date in the locale's short form, in digits. Qt has no data for the C
// locale (LANG=C, C.UTF-8, POSIX, unset) and would give an English month
// name there: the C library's own short form (%x) stands in.
QString shortDate(const QDate &date, const QLocale &locale = QLocale());
// The date as it is said in Italian: "14 dicembre 2026".
QString spokenDate(const QDate &date);

// Where a text from a file anyone may write is shown.
enum class ShownIn {
    // A caption of its own: tabs and line ends stay, as do joiners and
    // marks that shape a name; every other control character (C0, DEL, C1)
    // and every direction embedding, override or isolate goes.
    Caption,
    // A field of a line of tab-parted fields, in a terminal or a table:
    // every control, format or direction character (a tab, an escape, a
    // right-to-left mark), line separators and lone surrogates go.
    Field,
};

// The text with what could reorder or hide what stands around it shown as
// U+FFFD.
QString shownSafely(const QString &text, ShownIn where);

} // namespace textnumber
