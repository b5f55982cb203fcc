// SPDX-FileCopyrightText: 2026 The Quizzolo authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/pictures.h"

#include <QFileInfo>
#include <QGuiApplication>

// Loads the @2x file first on a high-density screen, and the named file when that one does not
// load.
QPixmap picture(const QString &path)
{
    if (qApp && qApp->devicePixelRatio() > 1.0) {
        const QFileInfo info(path);
        const QString twice = info.path() + u'/' + info.completeBaseName() + QLatin1String("@2x.")
                + info.suffix();
        QPixmap sharp(twice);
        if (!sharp.isNull()) {
            // At ratio 2.0, 64 pixels take up 32 logical ones.
            sharp.setDevicePixelRatio(2.0);
            return sharp;
        }
    }
    return QPixmap(path);
}
