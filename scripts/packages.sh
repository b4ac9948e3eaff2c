# SPDX-FileCopyrightText: 2026 The Befehlstafel authors
# SPDX-License-Identifier: GPL-3.0-or-later

# The Debian packages the project needs, in one place; sourced by scripts/run,
# scripts/test and scripts/deb.

# To build: compiler, CMake with Ninja, Qt 6 Widgets (its CMake files also
# look for OpenGL), and libxcb, through which Befehlstafel drops input given
# while it waited.
BEFTA_BUILD_PACKAGES=(cmake ninja-build g++ qt6-base-dev qt6-base-dev-tools libgl-dev libxcb1-dev)
# To run the tests: a virtual X server, a window manager, clicks and keys,
# window and screen capture, private mount namespaces (unshare, setpriv) and
# process tools, the DejaVu fonts that tests/fonts/dejavu.conf pins (the
# extra package holds the oblique faces of the italic window), the validators
# of the installed menu entries, metainfo and man pages, and the real konsole
# that one whole-program test runs behind the adapter (it needs no D-Bus
# session), and the real sudo another one meets. The root start on a real
# desktop adds KDE's kdesu, KWin with its usual window decoration, X cookies
# and a D-Bus session; the one without kdesu adds pkexec and polkitd.
BEFTA_TEST_PACKAGES=(xvfb openbox xdotool x11-utils imagemagick util-linux procps fonts-dejavu-core
    fonts-dejavu-extra desktop-file-utils appstream man-db groff-base bsdextrautils konsole sudo
    kde-cli-tools kwin-x11 kwin-style-breeze xauth dbus-daemon pkexec polkitd)

# To build and check the packages (scripts/dist, scripts/deb and their
# tests): git for the tarball, Debian's package tools (dpkg-buildpackage
# also demands build-essential) and lintian, xmllint and Python for the
# PiSi recipe.
BEFTA_PACKAGING_PACKAGES=(git build-essential debhelper dpkg-dev lintian libxml2-utils python3)

# To check the sources (scripts/lint): the formatter, clang-tidy and reuse.
BEFTA_LINT_PACKAGES=(clang-format clang-tidy reuse git)

# The benchmarks (scripts/bench-startup, scripts/bench-click) besides the
# build: a virtual X server, window search, namespaces, and the X client
# libraries their measuring tools use.
BEFTA_BENCH_PACKAGES=(xvfb xdotool util-linux libxcb1-dev libxcb-xtest0-dev)
# The startup benchmark's two font sets (tests/fonts/): DejaVu, and the Noto
# family as "apt-get install fonts-noto" brings it with its recommendations,
# as on a KDE desktop, and fc-list to check that they are there. About
# 300 MB to download, so only this benchmark asks for it.
BEFTA_BENCH_FONT_PACKAGES=(fontconfig fonts-dejavu-core fonts-dejavu-extra fonts-noto-core fonts-noto-extra
    fonts-noto-ui-core fonts-noto-ui-extra fonts-noto-mono fonts-noto-cjk fonts-noto-cjk-extra
    fonts-noto-color-emoji)

# The fuzzing run (scripts/fuzz) besides the build: clang and its libFuzzer
# and sanitizer runtimes.
BEFTA_FUZZ_PACKAGES=(clang libclang-rt-dev)

# CI's build of every target with clang (.ci/run, the clang preset).
BEFTA_CLANG_PACKAGES=(clang)

# befta_need_packages PACKAGE...: installs the ones that are missing when
# run as root; otherwise prints the command to run and fails.
befta_need_packages() {
    local package missing=()
    for package in "$@"; do
        [[ $(dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null) == installed ]] ||
            missing+=("$package")
    done
    ((${#missing[@]} == 0)) && return 0
    if [[ $(id -u) != 0 ]]; then
        echo "Missing Debian packages. As root, run:" >&2
        echo "  apt-get update && apt-get install -y --no-install-recommends ${missing[*]}" >&2
        return 1
    fi
    echo "Installing missing Debian packages: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update
    apt-get install -y --no-install-recommends "${missing[@]}"
}
