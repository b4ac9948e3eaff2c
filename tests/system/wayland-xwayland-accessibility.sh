#!/bin/bash
# SPDX-FileCopyrightText: 2026 The Befehlstafel authors
# SPDX-License-Identifier: GPL-3.0-or-later
# What a screen reader meets when Befehlstafel shows through Xwayland in
# KWin's Wayland session (see accessibility.sh).
#
#   wayland-xwayland-accessibility.sh root|user
exec bash "${BASH_SOURCE[0]%/*}/accessibility.sh" "${1-}" xwayland
