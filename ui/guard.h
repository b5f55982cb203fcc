// SPDX-FileCopyrightText: 2026 The Quizzolo authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <functional>
#include <type_traits>
#include <utility>

class Toolkit;

// The program's error boundary. Runs `step`; an error that escapes it is
// reported (the error box, stderr) and ends the program with status 1.
// Returns false when an error was caught, or when `step` did not run because
// a report is open already: handlers that come while it is open (the ticks
// keep coming) start nothing.
bool runGuarded(Toolkit &toolkit, const std::function<void()> &step);

// A handler to connect, wrapped so that it runs guarded: no error ever
// unwinds through Qt's signal or event dispatch, which Qt leaves undefined.
// The signal's arguments reach the handler if it takes them.
template<typename Handler>
auto guarded(Toolkit &toolkit, Handler handler)
{
    return [&toolkit, handler](auto &&...arguments) {
        runGuarded(toolkit, [&] {
            if constexpr (std::is_invocable_v<const Handler &, decltype(arguments)...>)
                handler(std::forward<decltype(arguments)>(arguments)...);
            else
                handler();
        });
    };
}
