// SPDX-FileCopyrightText: 2026 The Quizzolo authors
// SPDX-License-Identifier: GPL-3.0-or-later

// The answer check on anything a player can type (up to four characters) or
// paste: right exactly when the text's leading number, read by an
// independent reader, rounds (half to even) to the product.

#include "core/textnumber.h"

#include <cfenv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <regex>
#include <string>

namespace {

// Blanks, then sign, digits, decimal point, exponent; nothing else.
bool oracle(const std::string &text, int product)
{
    static const std::regex number(R"(^[ \t]*([+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?))");
    std::smatch found;
    double value = 0.0;
    if (std::regex_search(text, found, number))
        value = std::strtod(found[1].str().c_str(), nullptr);
    if (!(value > -32768.5 && value < 32767.5))
        return false;
    std::fesetround(FE_TONEAREST);
    return std::nearbyint(value) == product;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 2)
        return 0;
    const int product = data[0] % 31;
    const bool pasted = data[1] & 1;
    std::string bytes(reinterpret_cast<const char *>(data + 2), size - 2);
    QString text;
    if (pasted) {
        text = QString::fromUtf8(bytes.data(), qsizetype(bytes.size()));
        bytes = text.toStdString();
    } else {
        // Typed: single-byte characters, at most four of them.
        bytes = bytes.substr(0, 4);
        text = QString::fromLatin1(bytes.data(), qsizetype(bytes.size()));
        // The oracle reads the same characters; only ASCII can form a number.
        for (char &c : bytes)
            if (static_cast<unsigned char>(c) >= 128)
                c = '?';
    }
    const bool judged = textnumber::answerIsRight(text, qint16(product));
    if (judged != oracle(bytes, product))
        std::abort();
    return 0;
}
