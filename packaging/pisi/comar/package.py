#!/usr/bin/python
# SPDX-FileCopyrightText: 2026 The Befehlstafel authors
# SPDX-License-Identifier: GPL-3.0-or-later
# -*- coding: utf-8 -*-
#
# Rootschleuse calls kdesu at KDE 4's path. The package links its kdesu
# adapter there after it is installed, but only where the path is free: a
# KDE 4 kdesu (kde-runtime's) or an administrator's file or link stays, and
# a note says so. On removal the link goes only while it is still the
# package's own. Files would make pisi refuse one of two packages that both
# list the path.

import os

# Below ROOT (empty on a live system); the tests point it elsewhere.
ROOT = ""
LINK = "/usr/lib/kde4/libexec/kdesu"
ADAPTER = "/usr/libexec/befehlstafel/kdesu/kdesu"


def own(path):
    return os.path.islink(path) and os.readlink(path) == ADAPTER


def postInstall(fromVersion, fromRelease, toVersion, toRelease):
    link = ROOT + LINK
    if os.path.lexists(link):
        if not own(link):
            print("befehlstafel: %s is left as it is, since it is not free. Rootschleuse "
                  "needs the kdesu adapter there; as root: ln -sf %s %s" % (LINK, ADAPTER, LINK))
        return
    folder = os.path.dirname(link)
    if not os.path.isdir(folder):
        os.makedirs(folder, 0o755)
    try:
        os.symlink(ADAPTER, link)
    except OSError:
        # Another package's file appeared meanwhile: it stays.
        if not own(link):
            print("befehlstafel: %s appeared meanwhile and is left as it is" % LINK)


def preRemove():
    link = ROOT + LINK
    if own(link):
        os.unlink(link)
