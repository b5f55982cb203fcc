// SPDX-FileCopyrightText: 2026 The Quizzolo authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/randomsource.h"

#include <bit>

void RandomSource::reseed(double seed)
{
    m_state ^= std::bit_cast<quint64>(seed);
    next();
}

// splitmix64: every state gives a well-spread output.
quint64 RandomSource::next()
{
    quint64 z = (m_state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

float RandomSource::nextFraction()
{
    // 24 bits fit a float's mantissa exactly, so the result stays below 1.
    return float(next() >> 40) * (1.0f / 16777216.0f);
}
