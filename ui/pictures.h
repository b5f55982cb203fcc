// SPDX-FileCopyrightText: 2026 The Quizzolo authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QPixmap>
#include <QString>

// One of our pictures, by name (":/assets/clock.ico"). On a high-density
// screen (device pixel ratio above 1) its name@2x file, drawn from the same
// source at twice the pixels, where there is one: same logical size, crisp.
// QIcon finds the @2x file by itself; QPixmap does not.
QPixmap picture(const QString &path);
