#!/usr/bin/python
# SPDX-FileCopyrightText: 2026 The Befehlstafel authors
# SPDX-License-Identifier: GPL-3.0-or-later
# -*- coding: utf-8 -*-
#
# Build steps of the PiSi package, with pisi's cmake helpers: configure and
# build without the tests, then install into the package root.

from pisi.actionsapi import cmaketools
from pisi.actionsapi import get


def setup():
    cmaketools.configure("-DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF")


def build():
    cmaketools.make()


def install():
    cmaketools.rawInstall("DESTDIR=%s" % get.installDIR())
