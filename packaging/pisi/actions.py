#!/usr/bin/python
# SPDX-FileCopyrightText: 2026 The Befehlstafel authors
# SPDX-License-Identifier: GPL-3.0-or-later
# -*- coding: utf-8 -*-
#
# Build steps of the PiSi package, with pisi's cmake helpers: configure and
# build without the tests, then install into the package root. Rootschleuse
# calls kdesu at KDE 4's path; a KDE 4 package (kde-runtime) may hold that
# path, so the package does not: comar/package.py links the kdesu adapter
# there at postInstall, only where the path is free.

from pisi.actionsapi import cmaketools
from pisi.actionsapi import get
from pisi.actionsapi import pisitools


def setup():
    cmaketools.configure("-DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DBEFTA_KDE4_KDESU_BY_PACKAGE=ON")


def build():
    cmaketools.make()


def install():
    cmaketools.rawInstall("DESTDIR=%s" % get.installDIR())
    pisitools.dodoc("README.md", "CHANGELOG.md", "LICENSES/GPL-3.0-or-later.txt")
