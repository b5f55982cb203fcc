// SPDX-FileCopyrightText: 2026 The Quizzolo authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/ticker.h"

// Beats only when told to.
class HandTicker : public Ticker
{
public:
    using Ticker::Ticker;
    void start() override { m_active = true; }
    void stop() override { m_active = false; }
    bool isActive() const override { return m_active; }
    // One beat, delivered only while started, as a stopped timer gives none.
    void beatOnce()
    {
        if (m_active)
            Q_EMIT beat();
    }

private:
    bool m_active = false;
};
