// SPDX-FileCopyrightText: 2026 The Quizzolo authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QtGlobal>

// The game's random generator. Reseeding mixes the seed into the running
// state, so two reseeds with the same clock reading still give different
// draws.
class RandomSource
{
public:
    explicit RandomSource(quint64 state = 0x9E3779B97F4A7C15ull) : m_state(state) { }

    void reseed(double seed);
    // From 0 up to but not including 1.
    float nextFraction();

private:
    quint64 next();
    quint64 m_state;
};
