// SPDX-FileCopyrightText: 2026 The Quizzolo authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/randomsource.h"

#include <bit>
#include <random>

void RandomSource::reseed(double seed)
{
    const quint64 clock = std::bit_cast<quint64>(seed);
    const quint64 running = m_generator.generate64();
    std::seed_seq words{quint32(clock), quint32(clock >> 32), quint32(running),
                        quint32(running >> 32)};
    m_generator.seed(words);
}

float RandomSource::nextFraction()
{
    // 24 bits fit a float's mantissa exactly, so the result stays below 1.
    return float(m_generator.generate() >> 8) * (1.0f / 16777216.0f);
}
