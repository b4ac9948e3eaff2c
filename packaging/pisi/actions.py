#!/usr/bin/python
# SPDX-FileCopyrightText: 2026 The Befehlstafel authors
# SPDX-License-Identifier: GPL-3.0-or-later
# -*- coding: utf-8 -*-
#
# Build steps of the PiSi package, with pisi's cmake helpers: configure and
# build without the tests, then install into the package root. Pisi Linux
# has no kdesu at KDE 4's path, where Rootschleuse's start script calls it,
# so the package puts the link to the kdesu adapter there.

from pisi.actionsapi import cmaketools
from pisi.actionsapi import get


def setup():
    cmaketools.configure("-DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DBEFTA_KDE4_KDESU_LINK=ON")


def build():
    cmaketools.make()


def install():
    cmaketools.rawInstall("DESTDIR=%s" % get.installDIR())
