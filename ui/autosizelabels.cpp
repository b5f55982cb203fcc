// SPDX-FileCopyrightText: 2026 The Quizzolo authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/autosizelabels.h"

#include <QEvent>
#include <QLabel>

AutoSizeLabels::AutoSizeLabels(QWidget *client) : QObject(client), m_client(client)
{
    for (QLabel *label : client->findChildren<QLabel *>()) {
        if (!label->property("autoSize").toBool())
            continue;
        // Its text plus its border: Qt would indent a framed label all round.
        label->setIndent(0);
        label->setMargin(0);
        m_labels.append(label);
    }
    fit();
    // A new text or font asks for a layout pass.
    client->installEventFilter(this);
}

void AutoSizeLabels::fit()
{
    for (QLabel *label : std::as_const(m_labels)) {
        if (!label)
            continue;
        label->ensurePolished(); // the style sheet sets the font
        const QSize fits = label->sizeHint();
        if (label->size() != fits)
            label->resize(fits); // keeps left and top
    }
}

bool AutoSizeLabels::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_client && event->type() == QEvent::LayoutRequest)
        fit();
    return QObject::eventFilter(watched, event);
}
