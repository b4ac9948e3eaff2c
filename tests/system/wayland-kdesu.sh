#!/bin/bash
# SPDX-FileCopyrightText: 2026 The Befehlstafel authors
# SPDX-License-Identifier: GPL-3.0-or-later
# The root start through Debian's real kdesu, on KWin's Wayland session (see
# kdesu-real.sh).
exec bash "${BASH_SOURCE[0]%/*}/kdesu-real.sh" wayland
