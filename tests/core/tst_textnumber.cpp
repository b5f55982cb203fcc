// SPDX-FileCopyrightText: 2026 The Quizzolo authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/errors.h"
#include "core/textnumber.h"

#include <QTest>
#include <clocale>
#include <string>

using namespace Qt::StringLiterals;

using namespace textnumber;

// Checks the text and number conversions of the textnumber namespace against fixed tables, mostly
// one row per edge case. Qt Test calls each slot ending in _data first, then runs the slot of the
// same name once per row, where QFETCH picks the columns up by name and type. A column's name and
// type must therefore match in both slots. The rows share no state, except that the two date tests
// switch a process-wide locale and put it back before they compare.
class TestTextNumber : public QObject
{
    Q_OBJECT

private slots:
    void numberPattern_data();
    void numberPattern();
    void mediumTime_data();
    void mediumTime();
    void mediumTimeDesignator_data();
    void mediumTimeDesignator();
    void leadingNumberValue_data();
    void leadingNumberValue();
    void roundToInteger_data();
    void roundToInteger();
    void roundToIntegerOverflow_data();
    void roundToIntegerOverflow();
    void integerPart_data();
    void integerPart();
    void integerAddOverflow();
    void shortDate_data();
    void shortDate();
    void spokenDate_data();
    void spokenDate();
    void shownSafely_data();
    void shownSafely();
};

void TestTextNumber::numberPattern_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("expected");
    QTest::newRow("7 '00' -> 07") << 7.0 << "00"
                                  << "07";
    QTest::newRow("0 '00' -> 00") << 0.0 << "00"
                                  << "00";
    QTest::newRow("59 '00' -> 59") << 59.0 << "00"
                                   << "59";
    // A pattern sets the least number of digits, not the most: 7 is padded to two places, but 123
    // keeps all three rather than losing its leading 1.
    QTest::newRow("123 '00' -> 123 (digits beyond places)") << 123.0 << "00"
                                                            << "123";
    QTest::newRow("0 '#0' -> 0") << 0.0 << "#0"
                                 << "0";
    QTest::newRow("3 '#0' -> 3") << 3.0 << "#0"
                                 << "3";
    QTest::newRow("10 '#0' -> 10") << 10.0 << "#0"
                                   << "10";
    QTest::newRow("0 '###0' -> 0") << 0.0 << "###0"
                                   << "0";
    QTest::newRow("12 '###0' -> 12") << 12.0 << "###0"
                                     << "12";
    QTest::newRow("0 '####0' -> 0") << 0.0 << "####0"
                                    << "0";
    QTest::newRow("30 '####0' -> 30") << 30.0 << "####0"
                                      << "30";
    QTest::newRow("123456 '####0' -> 123456") << 123456.0 << "####0"
                                              << "123456";
    // Only 0 and # are digit places. A pattern without either comes back as it is written whatever
    // the value, which is why 15 and 3 both give 15 here and only the second row proves it.
    QTest::newRow("15 '15' -> 15 (no digit place)") << 15.0 << "15"
                                                    << "15";
    QTest::newRow("3 '15' -> 15 (no digit place)") << 3.0 << "15"
                                                   << "15";
    QTest::newRow("59.0f '00' -> 59") << double(59.0f) << "00"
                                      << "59";
    // Digits fill the places from the right, around the literal: 5 takes the last 0, the colon
    // stays, and the place before it is padded with 0.
    QTest::newRow("5 '0:0' -> 0:5 (literal kept)") << 5.0 << "0:0"
                                                   << "0:5";
}

void TestTextNumber::numberPattern()
{
    QFETCH(double, value);
    QFETCH(QString, pattern);
    QFETCH(QString, expected);
    // The namespace has to be spelled out: inside this class the plain name finds the test slot,
    // which hides the function under test in spite of the using directive. The same holds for the
    // other slots named after their function.
    QCOMPARE(textnumber::numberPattern(value, pattern), expected);
}

void TestTextNumber::mediumTime_data()
{
    QTest::addColumn<double>("days");
    QTest::addColumn<QString>("expected");
    QTest::newRow("0 -> 12:00 AM") << 0.0 << "12:00 AM";
    // The value is a fraction of a day, so seconds are divided by 86400. 899 s is 14 minutes 59
    // seconds: the seconds are dropped, not rounded up to 12:15, and the hour after midnight reads
    // 12.
    QTest::newRow("899 s -> 12:14 AM") << 899.0 / 86400.0 << "12:14 AM";
    QTest::newRow("0.5 -> 12:00 PM") << 0.5 << "12:00 PM";
    QTest::newRow("13:05 -> 01:05 PM") << (13 * 3600 + 5 * 60) / 86400.0 << "01:05 PM";
    // Only the part after the point counts: 3.25 days leaves 0.25, and a quarter of 24 hours is
    // 06:00.
    QTest::newRow("whole days ignored") << 3.0 + 0.25 << "06:00 AM";
}

void TestTextNumber::mediumTime()
{
    QFETCH(double, days);
    QFETCH(QString, expected);
    // The locale is named rather than left to the default, so the expected AM and PM do not depend
    // on the machine that runs the test.
    QCOMPARE(textnumber::mediumTime(days, QLocale(QLocale::English, QLocale::UnitedStates)),
             expected);
}

void TestTextNumber::mediumTimeDesignator_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<int>("seconds");
    QTest::addColumn<QString>("expected");
    // Regression: the designator keeps the locale's own case.
    QTest::newRow("it, 899 s -> 12:14 AM") << "it_IT" << 899 << "12:14 AM";
    QTest::newRow("en, 899 s -> 12:14 AM") << "en_US" << 899 << "12:14 AM";
    QTest::newRow("C, 899 s -> 12:14 AM") << "C" << 899 << "12:14 AM";
    QTest::newRow("it, 13:05 -> 01:05 PM") << "it_IT" << 13 * 3600 + 5 * 60 << "01:05 PM";
    // The gap inside the Spanish designator is a no-break space, written as an escape because it
    // looks just like a plain space; a plain one would make the comparison fail.
    QTest::newRow("es, 899 s -> 12:14 a. m.") << "es_ES" << 899 << u"12:14 a.\u00a0m."_s;
    QTest::newRow("es, 13:05 -> 01:05 p. m.")
            << "es_ES" << 13 * 3600 + 5 * 60 << u"01:05 p.\u00a0m."_s;
    QTest::newRow("pt_PT, 899 s -> 12:14 da manhã") << "pt_PT" << 899 << u"12:14 da manhã"_s;
    QTest::newRow("nl, 899 s -> 12:14 a.m.") << "nl_NL" << 899 << "12:14 a.m.";
    // Noon exactly already belongs to the second half of the day, yet its hour is shown as 12, not
    // 00.
    QTest::newRow("nl, 12:00 -> 12:00 p.m.") << "nl_NL" << 12 * 3600 << "12:00 p.m.";
}

void TestTextNumber::mediumTimeDesignator()
{
    QFETCH(QString, locale);
    QFETCH(int, seconds);
    QFETCH(QString, expected);
    QCOMPARE(textnumber::mediumTime(seconds / 86400.0, QLocale(locale)), expected);
}

void TestTextNumber::leadingNumberValue_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("expected");
    QTest::newRow("'' -> 0") << "" << 0.0;
    QTest::newRow("'12' -> 12") << "12" << 12.0;
    QTest::newRow("'007' -> 7") << "007" << 7.0;
    // Text read from a file may still carry its line end; the number stops at the first character
    // that cannot continue it, so nobody has to trim first.
    QTest::newRow("'12\\r\\n' -> 12") << "12\r\n" << 12.0;
    QTest::newRow("'12abc' -> 12") << "12abc" << 12.0;
    QTest::newRow("'abc' -> 0") << "abc" << 0.0;
    QTest::newRow("'  7' -> 7") << "  7" << 7.0;
    QTest::newRow("'\\t7' -> 7") << "\t7" << 7.0;
    QTest::newRow("'-3\\r\\n' -> -3") << "-3\r\n" << -3.0;
    QTest::newRow("'+4' -> 4") << "+4" << 4.0;
    QTest::newRow("'2.5x' -> 2.5") << "2.5x" << 2.5;
    QTest::newRow("'.5' -> 0.5") << ".5" << 0.5;
    QTest::newRow("'9e9' -> 9e9") << "9e9" << 9e9;
    // An e without digits after it is no exponent: the number ends before it and 3 stands, whereas
    // 9e9 is read whole.
    QTest::newRow("'3e' -> 3") << "3e" << 3.0;
    // A sign or a point alone holds no digit, so it counts as 0, like empty text, and is not an
    // error.
    QTest::newRow("'-' -> 0") << "-" << 0.0;
    QTest::newRow("'.' -> 0") << "." << 0.0;
    // Blanks are skipped only in front of the number. One inside ends it, so this is 1 and not 12.
    QTest::newRow("'1 2' -> 1") << "1 2" << 1.0;
}

void TestTextNumber::leadingNumberValue()
{
    QFETCH(QString, text);
    QFETCH(double, expected);
    QCOMPARE(textnumber::leadingNumberValue(text), expected);
}

void TestTextNumber::roundToInteger_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("expected");
    // Halves go to the even neighbour: 2.5 falls to 2 while 3.5 rises to 4. Rounding halves away
    // from zero would give 3 here and -3 for -2.5.
    QTest::newRow("2.5 -> 2") << 2.5 << 2;
    QTest::newRow("3.5 -> 4") << 3.5 << 4;
    QTest::newRow("-2.5 -> -2") << -2.5 << -2;
    QTest::newRow("2.4 -> 2") << 2.4 << 2;
    QTest::newRow("2.6 -> 3") << 2.6 << 3;
    QTest::newRow("900 -> 900") << 900.0 << 900;
    QTest::newRow("32767 -> 32767") << 32767.0 << 32767;
    QTest::newRow("-32768 -> -32768") << -32768.0 << -32768;
    // The range applies to the rounded result, not to the value given: 32767.4 is above the 16-bit
    // limit but rounds down to 32767, which fits.
    QTest::newRow("32767.4 -> 32767") << 32767.4 << 32767;
}

void TestTextNumber::roundToInteger()
{
    QFETCH(double, value);
    QFETCH(int, expected);
    QCOMPARE(int(textnumber::roundToInteger(value)), expected);
}

void TestTextNumber::roundToIntegerOverflow_data()
{
    QTest::addColumn<double>("value");
    // The smallest half beyond the range: its even neighbour is 32768, one more than 16 bits hold.
    QTest::newRow("32767.5 -> overflow") << 32767.5;
    QTest::newRow("32768 -> overflow") << 32768.0;
    QTest::newRow("-32769 -> overflow") << -32769.0;
    QTest::newRow("9e99 -> overflow") << 9e99;
    // Every ordered comparison with NaN is false, so a check that only asks whether the value is
    // too large or too small would let it through; it has to end in the same error.
    QTest::newRow("nan -> overflow") << std::nan("");
}

void TestTextNumber::roundToIntegerOverflow()
{
    QFETCH(double, value);
    QVERIFY_THROWS_EXCEPTION(QuizError, textnumber::roundToInteger(value));
}

void TestTextNumber::integerPart_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("expected");
    QTest::newRow("0 -> 0") << 0.0 << 0;
    QTest::newRow("0.999 -> 0") << 0.999 << 0;
    QTest::newRow("3.99 -> 3") << 3.99 << 3;
    QTest::newRow("10.9999 -> 10") << 10.9999 << 10;
    // The integer part is the floor, not a cut at the point: -0.5 goes down to -1, where a plain
    // C++ cast would give 0.
    QTest::newRow("-0.5 -> -1") << -0.5 << -1;
}

void TestTextNumber::integerPart()
{
    QFETCH(double, value);
    QFETCH(int, expected);
    QCOMPARE(int(textnumber::integerPart(value)), expected);
}

void TestTextNumber::integerAddOverflow()
{
    // The last sum that fits, then the first that does not: the limit itself is a valid result,
    // and one past it throws instead of wrapping round to -32768.
    QCOMPARE(int(integerAdd(32766, 1)), 32767);
    QVERIFY_THROWS_EXCEPTION(QuizError, integerAdd(32767, 1));
}

void TestTextNumber::shortDate_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QByteArray>("clocale"); // the C library's LC_TIME meanwhile
    QTest::addColumn<QString>("shown");
    // With day 3 and month 12 the order of the parts can be seen. LC_TIME is C in this row and the
    // next, which would give 12/03/26; neither expects that, so a named locale must win over the C
    // library.
    QTest::newRow("it_IT -> 03/12/26") << QLocale(QLocale::Italian, QLocale::Italy)
                                       << QByteArray("C") << QStringLiteral("03/12/26");
    QTest::newRow("en_US -> 12/3/26") << QLocale(QLocale::English, QLocale::UnitedStates)
                                      << QByteArray("C") << QStringLiteral("12/3/26");
    // Qt alone would say "3 Dec 2026": an English month to an Italian child.
    QTest::newRow("C -> the C library's 12/03/26, digits only")
            << QLocale::c() << QByteArray("C") << QStringLiteral("12/03/26");
    QTest::newRow("C.UTF-8 -> 12/03/26")
            << QLocale::c() << QByteArray("C.UTF-8") << QStringLiteral("12/03/26");
    QTest::newRow("POSIX -> 12/03/26")
            << QLocale::c() << QByteArray("POSIX") << QStringLiteral("12/03/26");
}

void TestTextNumber::shortDate()
{
    QFETCH(QLocale, locale);
    QFETCH(QByteArray, clocale);
    QFETCH(QString, shown);
    // Copied into a string because setlocale may reuse the buffer it returns, and the next call
    // would then spoil the name needed to go back.
    const std::string old = std::setlocale(LC_TIME, nullptr);
    // A locale the system does not have gives null and changes nothing, so leaving the test here
    // needs no restoring.
    QVERIFY(std::setlocale(LC_TIME, clocale.constData()));
    const QString date = textnumber::shortDate(QDate(2026, 12, 3), locale);
    // Restored before the comparison: a failing QCOMPARE returns at once and would leave the
    // changed LC_TIME to the tests that follow.
    std::setlocale(LC_TIME, old.c_str());
    QCOMPARE(date, shown);
}

void TestTextNumber::spokenDate_data()
{
    QTest::addColumn<QLocale>("system"); // the program's default locale
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("said");
    const QLocale italian(QLocale::Italian, QLocale::Italy);
    QTest::newRow("it_IT, 3 Dec 2026 -> 3 dicembre 2026")
            << italian << QDate(2026, 12, 3) << u"3 dicembre 2026"_s;
    QTest::newRow("it_IT, 14 Jan 2027 -> 14 gennaio 2027")
            << italian << QDate(2027, 1, 14) << u"14 gennaio 2027"_s;
    // The default locale is switched only to show that it has no say: the month's name stays
    // Italian under C and under en_US alike.
    QTest::newRow("C -> still Italian words")
            << QLocale::c() << QDate(2026, 12, 14) << u"14 dicembre 2026"_s;
    QTest::newRow("en_US -> still Italian words")
            << QLocale(QLocale::English, QLocale::UnitedStates) << QDate(2026, 8, 1)
            << u"1 agosto 2026"_s;
}

void TestTextNumber::spokenDate()
{
    QFETCH(QLocale, system);
    QFETCH(QDate, date);
    QFETCH(QString, said);
    // A QLocale built without arguments is the current default, so it has to be taken before
    // setDefault replaces it.
    const QLocale old;
    QLocale::setDefault(system);
    const QString text = textnumber::spokenDate(date);
    QLocale::setDefault(old);
    QCOMPARE(text, said);
}

void TestTextNumber::shownSafely_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<textnumber::ShownIn>("where");
    QTest::addColumn<QString>("shown");
    const QString bad(QChar::ReplacementCharacter);
    const auto caption = textnumber::ShownIn::Caption;
    const auto field = textnumber::ShownIn::Field;
    QTest::newRow("caption: a name with its line end -> as it is")
            << QStringLiteral("Zoë\r\n") << caption << QStringLiteral("Zoë\r\n");
    QTest::newRow("caption: a tab -> kept")
            << QStringLiteral("a\tb") << caption << QStringLiteral("a\tb");
    QTest::newRow("caption: right-to-left override -> U+FFFD")
            << QStringLiteral("Ugo\u202Eoen") << caption
            << QStringLiteral("Ugo") + bad + QStringLiteral("oen");
    // Each character is replaced by one U+FFFD, so the text keeps its length and a reader sees
    // that something stood there; four in, four out.
    QTest::newRow("caption: every embedding and override -> U+FFFD")
            << QStringLiteral("\u202A\u202B\u202C\u202D") << caption << bad.repeated(4);
    QTest::newRow("caption: isolates -> U+FFFD")
            << QStringLiteral("x\u2066\u2067\u2068\u2069") << caption
            << QStringLiteral("x") + bad.repeated(4);
    // Only the control characters go. The [2J after the escape is ordinary text without it, and
    // stays.
    QTest::newRow("caption: escape and bell -> U+FFFD")
            << QStringLiteral("\x1b[2J\x07") << caption << bad + QStringLiteral("[2J") + bad;
    QTest::newRow("caption: DEL and C1 -> U+FFFD") << QStringLiteral("a\x7f\u0085\u009b") << caption
                                                   << QStringLiteral("a") + bad.repeated(3);
    QTest::newRow("caption: marks left to right, not overrides -> kept")
            << QStringLiteral("a\u200Eb") << caption << QStringLiteral("a\u200Eb");
    // The joiner is invisible too, but replacing it would break one family emoji into two separate
    // people.
    QTest::newRow("caption: a joiner in a family emoji -> kept")
            << QStringLiteral("\U0001F468\u200D\U0001F467") << caption
            << QStringLiteral("\U0001F468\u200D\U0001F467");
    // A field is stricter than a caption: the tab and the line end a caption keeps are replaced
    // here, carriage return and line feed one by one, hence two marks at the end.
    QTest::newRow("field: a tab and a line end -> U+FFFD")
            << QStringLiteral("a\tb\r\n") << field
            << QStringLiteral("a") + bad + QStringLiteral("b") + bad.repeated(2);
    QTest::newRow("field: a left-to-right mark -> U+FFFD")
            << QStringLiteral("a\u200Eb") << field
            << QStringLiteral("a") + bad + QStringLiteral("b");
    QTest::newRow("field: an override and an escape -> U+FFFD")
            << QStringLiteral("\u202E\x1b") << field << bad.repeated(2);
    QTest::newRow("field: a line separator -> U+FFFD")
            << QStringLiteral("a\u2028b") << field
            << QStringLiteral("a") + bad + QStringLiteral("b");
    // The last letter takes two UTF-16 units in a QString; neither half may be mistaken for a
    // character to replace.
    QTest::newRow("field: accents and a letter beyond the BMP -> kept")
            << QStringLiteral("Zoë \U0001D11E") << field << QStringLiteral("Zoë \U0001D11E");
}

// A name from a file any pupil may write can neither reorder nor hide the
// text around it, in a caption or a field.
void TestTextNumber::shownSafely()
{
    QFETCH(QString, text);
    QFETCH(textnumber::ShownIn, where);
    QFETCH(QString, shown);
    QCOMPARE(textnumber::shownSafely(text, where), shown);
}

// No application object is created, so the functions tested here have to work without one.
QTEST_APPLESS_MAIN(TestTextNumber)
#include "tst_textnumber.moc"
