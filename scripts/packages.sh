# shellcheck shell=bash
# The lists are read by the scripts that source this file:
# shellcheck disable=SC2034
# SPDX-FileCopyrightText: 2026 The Befehlstafel authors
# SPDX-License-Identifier: GPL-3.0-or-later

# The Debian packages the project needs, in one place; sourced by scripts/run,
# scripts/test and scripts/deb.

source "${BASH_SOURCE[0]%/*}/../common/installhint.sh"

# To build: compiler, CMake with Ninja, Qt 6 Widgets (its CMake files also
# look for OpenGL), and libxcb, through which the prompts' titles are
# emptied on X11.
BEFTA_BUILD_PACKAGES=(cmake ninja-build g++ qt6-base-dev qt6-base-dev-tools libgl-dev libxcb1-dev)
# What the commands need when the program runs: the terminal their scripts
# run in, sudo, which the scripts call for pisi, and Qt's translations, in
# which the dialogs' buttons speak the window's language.
BEFTA_RUN_PACKAGES=(konsole sudo qt6-translations-l10n)
# A virtual X server for a machine without a display: xvfb-run needs xauth,
# which xvfb only recommends.
BEFTA_DISPLAY_PACKAGES=(xvfb xauth)

# To run the tests: a virtual X server, a window manager, clicks and keys,
# window and screen capture, private mount namespaces (unshare, setpriv) and
# process tools, the DejaVu fonts that tests/fonts/dejavu.conf pins (the
# extra package holds the oblique faces of the italic window), the validators
# of the installed menu entries, metainfo and man pages, and the real konsole
# that one whole-program test runs behind the adapter (it needs no D-Bus
# session), and the real sudo another one meets. The root start on a real
# desktop adds KDE's kdesu, KWin with its usual window decoration, X cookies
# and a D-Bus session; the one without kdesu adds pkexec and polkitd. What a
# screen reader meets is read through the accessibility bus and pyatspi. The
# buttons' translations are Qt's own. dbus-x11 (libdbus's autolaunch) comes
# with a Plasma desktop: with it the suite runs on a machine like a user's,
# where a program without a bus of its own would have one autolaunched for
# the whole X session. The Wayland session (tests/system/wayland.sh) adds
# KWin's Wayland compositor, Xwayland, Qt's Wayland plugin, what its
# fake-input probe is built from, and xhost, with which the root start's test
# lets root's window into Xwayland. The captions are fitted in DejaVu and in
# Noto Sans, Plasma's default font.
BEFTA_TEST_PACKAGES=(xvfb openbox xdotool x11-utils imagemagick util-linux procps fonts-dejavu-core
    fonts-dejavu-extra fonts-noto-core desktop-file-utils appstream man-db groff-base bsdextrautils konsole sudo
    kde-cli-tools kwin-x11 kwin-style-breeze xauth dbus-daemon pkexec polkitd
    at-spi2-core python3-pyatspi dbus-bin qt6-translations-l10n dbus-x11
    kwin-wayland xwayland qt6-wayland plasma-wayland-protocols libwayland-dev x11-xserver-utils)

# To build and check the packages (scripts/dist, scripts/deb and their
# tests): git for the tarball, Debian's package tools (dpkg-buildpackage
# also demands build-essential) and lintian, xmllint and Python for the
# PiSi recipe.
BEFTA_PACKAGING_PACKAGES=(git build-essential debhelper dpkg-dev lintian libxml2-utils python3)

# To check the sources (scripts/lint): the formatter, clang-tidy, reuse and
# the shell linter.
BEFTA_LINT_PACKAGES=(clang-format clang-tidy reuse shellcheck git)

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

# On a system without dpkg and apt-get (Pisi Linux, say) the packages above
# are looked for by what they bring: befta_package_facts PACKAGE sets probe to
# "command NAME" (a program on PATH), "cmake NAME" (found by a small CMake
# run, befta_cmake_finds), "font FILE", "file PATTERN..." (globs) or
# "debian-only" (needed on Debian alone), and pisi
# to the package's name on Pisi Linux, where the project knows it (from Pisi
# Linux's repositories pisilinux/main and pisilinux/core); else it is empty.
befta_package_facts() {
    probe='' pisi=''
    case $1 in
    cmake) probe='command cmake' pisi=cmake ;;
    ninja-build) probe='command ninja' pisi=ninja ;;
    g++) probe='command g++' pisi=gcc ;;
    qt6-base-dev) probe='cmake Qt6Widgets' pisi=qt6-base-devel ;;
    qt6-base-dev-tools) probe='cmake Qt6moc' pisi=qt6-base-devel ;;
    libgl-dev) probe='cmake OpenGL' pisi=libglvnd-devel ;;
    libxcb1-dev) probe='cmake xcb' pisi=libxcb-devel ;;
    libxcb-xtest0-dev) probe='cmake xcb-xtest' ;;
    konsole) probe='command konsole' pisi=konsole ;;
    kde-cli-tools) probe='file /usr/lib/*-linux-*/libexec/kf[56]/kdesu /usr/libexec/kf[56]/kdesu /usr/lib64/libexec/kf[56]/kdesu /usr/lib/kf[56]/kdesu' pisi=kde-cli-tools ;;
    xvfb) probe='command Xvfb' pisi=xorg-server-xvfb ;;
    openbox) probe='command openbox' ;;
    xdotool) probe='command xdotool' ;;
    x11-utils) probe='command xwininfo' ;;
    imagemagick) probe='command import' ;;
    util-linux) probe='command unshare' ;;
    procps) probe='command ps' ;;
    fonts-dejavu-core) probe='font DejaVuSans.ttf' ;;
    fonts-dejavu-extra) probe='font DejaVuSans-Oblique.ttf' ;;
    fonts-noto-core) probe='font NotoSans-Regular.ttf' ;;
    desktop-file-utils) probe='command desktop-file-validate' ;;
    appstream) probe='command appstreamcli' ;;
    man-db) probe='command man' ;;
    groff-base) probe='command groff' ;;
    bsdextrautils) probe='command col' ;;
    sudo) probe='command sudo' pisi=sudo ;;
    kwin-x11) probe='command kwin_x11' ;;
    # KDecoration 2 (Plasma 5 and early 6) and 3 (Plasma 6.3, Debian 13).
    kwin-style-breeze) probe='file /usr/lib/*/plugins/org.kde.kdecoration2*/breezedecoration.so /usr/lib/*/*/plugins/org.kde.kdecoration2*/breezedecoration.so /usr/lib/*/plugins/org.kde.kdecoration3/org.kde.breeze.so /usr/lib/*/*/plugins/org.kde.kdecoration3/org.kde.breeze.so' ;;
    xauth) probe='command xauth' pisi=xauth ;;
    dbus-daemon) probe='command dbus-daemon' ;;
    dbus-bin) probe='command dbus-send' ;;
    dbus-x11) probe='command dbus-launch' ;;
    python3-pyatspi) probe='file /usr/lib/python3*/*-packages/pyatspi' ;;
    qt6-translations-l10n) probe='file /usr/share/qt6/translations/qtbase_de.qm' pisi=qt6-translations ;;
    qt6-wayland) probe='file /usr/lib/*/qt6/plugins/platforms/libqwayland-generic.so /usr/lib/qt6/plugins/platforms/libqwayland-generic.so' pisi=qt6-wayland ;;
    kwin-wayland) probe='command kwin_wayland' ;;
    xwayland) probe='command Xwayland' ;;
    plasma-wayland-protocols) probe='file /usr/share/plasma-wayland-protocols/fake-input.xml' ;;
    libwayland-dev) probe='file /usr/lib/*/pkgconfig/wayland-client.pc /usr/lib*/pkgconfig/wayland-client.pc /usr/share/pkgconfig/wayland-client.pc' ;;
    x11-xserver-utils) probe='command xhost' ;;
    xterm) probe='command xterm' ;;
    shellcheck) probe='command shellcheck' ;;
    debootstrap) probe='file /usr/sbin/debootstrap /usr/bin/debootstrap' ;;
    at-spi2-core) probe='file /usr/libexec/at-spi-bus-launcher /usr/lib/at-spi2-core/at-spi-bus-launcher' ;;
    pkexec) probe='command pkexec' ;;
    polkitd) probe='file /usr/lib/polkit-1/polkitd /usr/libexec/polkitd /usr/libexec/polkit-1/polkitd' ;;
    git) probe='command git' ;;
    build-essential) probe='command make' ;;
    # Debian's package tools: off Debian only scripts/deb would use them, and
    # it says that it needs Debian; the tests that use them skip themselves.
    debhelper | dpkg-dev | lintian) probe='debian-only' ;;
    libxml2-utils) probe='command xmllint' ;;
    python3) probe='command python3' ;;
    clang-format) probe='command clang-format' ;;
    clang-tidy) probe='command clang-tidy' ;;
    reuse) probe='command reuse' ;;
    clang) probe='command clang++' ;;
    libclang-rt-dev) probe='file /usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer*.a /usr/lib/clang/*/lib/*/libclang_rt.fuzzer*.a' ;;
    fontconfig) probe='command fc-list' ;;
    esac
}

# befta_cmake_finds: the CMake packages and libraries of befta_package_facts
# that a configure run finds here, one name a line; "no-configure" when no
# run was possible (it needs cmake and a C++ compiler).
befta_cmake_finds() {
    local dir
    command -v cmake >/dev/null && dir=$(mktemp -d) || { echo no-configure; return 0; }
    cat >"$dir/CMakeLists.txt" <<'CMAKE'
cmake_minimum_required(VERSION 3.22)
project(befta_probe LANGUAGES CXX)
find_package(Qt6 6.4 QUIET COMPONENTS Widgets)
if(Qt6Widgets_FOUND)
    message(STATUS "found: Qt6Widgets")
    if(TARGET Qt6::moc)
        get_target_property(moc Qt6::moc IMPORTED_LOCATION)
        if(moc AND EXISTS "${moc}")
            message(STATUS "found: Qt6moc")
        endif()
    endif()
endif()
find_package(OpenGL QUIET)
if(OpenGL_FOUND)
    message(STATUS "found: OpenGL")
endif()
find_path(XCB_INCLUDE_DIR xcb/xcb.h)
find_library(XCB_LIBRARY xcb)
if(XCB_INCLUDE_DIR AND XCB_LIBRARY)
    message(STATUS "found: xcb")
    find_library(XCB_XTEST_LIBRARY xcb-xtest)
    if(XCB_XTEST_LIBRARY AND EXISTS "${XCB_INCLUDE_DIR}/xcb/xtest.h")
        message(STATUS "found: xcb-xtest")
    endif()
endif()
CMAKE
    if cmake -S "$dir" -B "$dir/build" >"$dir/log" 2>&1; then
        sed -n 's/^-- found: //p' "$dir/log"
    else
        echo no-configure
    fi
    rm -rf "$dir"
}

# befta_need_without_dpkg PACKAGE...: looks for what the packages bring;
# when something is missing, prints what and, on Pisi Linux, the pisi line
# for the packages whose Pisi names are known, and fails.
befta_need_without_dpkg() {
    local package kind name found pattern cmake_found=
    local -a missing=() pisi_names=() unnamed=()
    for package in "$@"; do
        befta_package_facts "$package"
        [[ $probe == debian-only ]] && continue
        kind=${probe%% *} name=${probe#* } found=0
        case $kind in
        command) command -v "$name" >/dev/null && found=1 ;;
        cmake)
            [[ -n $cmake_found ]] || cmake_found=$'\n'$(befta_cmake_finds)$'\n'
            [[ $cmake_found == *$'\n'"$name"$'\n'* ]] && found=1
            ;;
        font)
            for pattern in /usr/share/fonts/*/"$name" /usr/share/fonts/*/*/"$name" /usr/share/fonts/*/*/*/"$name"; do
                [[ -f $pattern ]] && found=1
            done
            ;;
        file)
            for pattern in $name; do [[ -e $pattern ]] && found=1; done
            ;;
        esac
        ((found)) && continue
        if [[ -z $probe ]]; then
            missing+=("$package (no way to look for it without dpkg)")
        elif [[ $kind == command ]]; then
            missing+=("the program $name ($package on Debian)")
        elif [[ $kind == cmake ]]; then
            missing+=("$name for CMake ($package on Debian)")
        else
            missing+=("$name ($package on Debian)")
        fi
        if [[ -n $pisi ]]; then
            [[ " ${pisi_names[*]} " == *" $pisi "* ]] || pisi_names+=("$pisi")
        else
            unnamed+=("$package")
        fi
    done
    ((${#missing[@]} == 0)) && return 0
    echo "Missing (dpkg and apt-get are not there, so the system was searched):" >&2
    printf '  %s\n' "${missing[@]}" >&2
    [[ $cmake_found != *$'\n'no-configure$'\n'* ]] ||
        echo "(No CMake package could be looked for: that needs cmake and a C++ compiler.)" >&2
    if [[ $(befta_system) == pisi ]]; then
        if ((${#pisi_names[@]})); then
            echo "On Pisi Linux, run:" >&2
            echo "  sudo pisi it ${pisi_names[*]}" >&2
        fi
        if ((${#unnamed[@]})); then
            echo "and install what brings the rest (Debian: ${unnamed[*]})." >&2
        fi
    fi
    return 1
}

# befta_as_root COMMAND...: prints how this user runs COMMAND as root: as
# it is for root, with sudo where sudo is there, else for a root shell.
# COMMAND may be several joined by a word "&&", each then run as root.
befta_as_root() {
    if [[ $(id -u) == 0 ]]; then
        echo "$*"
    elif command -v sudo >/dev/null; then
        local line="sudo $*"
        echo "${line//" && "/" && sudo "}"
    else
        echo "$*   (as root: su -)"
    fi
}

# befta_sudo_user_tree: true when started as root through sudo in a tree
# that belongs to the user who called sudo: root's build there would leave
# files the user cannot change or remove.
befta_sudo_user_tree() {
    [[ $(id -u) == 0 && ${SUDO_UID:-0} != 0 && $(stat -c %u .) == "$SUDO_UID" ]]
}

# befta_sudo_user_words: sets befta_sudo_user to the words that run a
# command as the user who called sudo, in that user's name and home.
befta_sudo_user_words() {
    local home
    home=$(getent passwd "$SUDO_UID" | cut -d: -f6)
    befta_sudo_user=(env HOME="${home:-/}" USER="${SUDO_USER-}" LOGNAME="${SUDO_USER-}"
        setpriv --reuid="$SUDO_UID" --regid="${SUDO_GID:-$SUDO_UID}" --init-groups --)
}

# befta_leave_root [--note TEXT] SCRIPT [ARGS...]: in a sudo user's tree
# (see befta_sudo_user_tree), says so, with TEXT, and runs SCRIPT again as
# that user, once what it needs is installed. Otherwise it returns.
befta_leave_root() {
    local note=
    if [[ ${1-} == --note ]]; then note=$2; shift 2; fi
    befta_sudo_user_tree || return 0
    befta_sudo_user_words
    echo "scripts/${1##*/}: started through sudo in a tree of ${SUDO_USER:-uid $SUDO_UID}'s: going on as that user."
    [[ -z $note ]] || echo "$note"
    exec "${befta_sudo_user[@]}" "$@"
}

# befta_need_packages PACKAGE...: installs the ones that are missing when
# run as root; otherwise prints the command to run and fails. Without dpkg
# and apt-get, it looks for what they bring instead and never installs.
befta_need_packages() {
    if ! command -v dpkg-query >/dev/null || ! command -v apt-get >/dev/null; then
        befta_need_without_dpkg "$@"
        return
    fi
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
