// SPDX-FileCopyrightText: 2026 The Quizzolo authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

class QAction;
class QMainWindow;
class QMenuBar;

// The menu without a pointer: Ctrl+N for the action at any time, or
// Alt alone or F10 to the menu bar and the arrows, as in other programs,
// whatever the desktop's style says.
void installMenuKeys(QMainWindow *window, QMenuBar *bar, QAction *action);
