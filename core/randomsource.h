// SPDX-FileCopyrightText: 2026 The Quizzolo authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QRandomGenerator>

// The game's random generator. Reseeding mixes the seed with the running
// state, so two reseeds with the same clock reading still give different
// draws (a plain QRandomGenerator::seed would repeat them).
class RandomSource
{
public:
    void reseed(double seed);
    // From 0 up to but not including 1.
    float nextFraction();

private:
    QRandomGenerator m_generator;
};
