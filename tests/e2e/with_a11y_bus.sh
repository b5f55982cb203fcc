#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Quizzolo authors
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a command with an accessibility bus that answers; run under
# dbus-run-session and xvfb-run.
set -euo pipefail
source "$(dirname "$0")/driver.sh"
trap 'kill "${a11y_bus:-}" 2>/dev/null || true' EXIT
start_a11y_bus
"$@"
