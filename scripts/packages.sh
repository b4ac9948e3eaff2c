# The Debian packages the project needs, in one place; sourced by scripts/run
# and scripts/test.

# To build: compiler, CMake with Ninja, Qt 6 Widgets (its CMake files also
# look for OpenGL).
BEFTA_BUILD_PACKAGES=(cmake ninja-build g++ qt6-base-dev qt6-base-dev-tools libgl-dev)
# To run the tests: a virtual X server, a window manager, clicks and keys,
# window and screen capture, private mount namespaces (unshare, setpriv) and
# process tools, the DejaVu fonts that tests/fonts/dejavu.conf pins (the
# extra package holds the oblique faces of the italic window), the validators
# of the installed menu entries, metainfo and man pages, and the real konsole
# that one whole-program test runs behind the adapter (it needs no D-Bus
# session).
BEFTA_TEST_PACKAGES=(xvfb openbox xdotool x11-utils imagemagick util-linux procps fonts-dejavu-core
    fonts-dejavu-extra desktop-file-utils appstream man-db groff-base bsdextrautils konsole)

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
