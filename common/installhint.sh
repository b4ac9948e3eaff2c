#!/bin/bash
# SPDX-FileCopyrightText: 2026 The Befehlstafel authors
# SPDX-License-Identifier: GPL-3.0-or-later

# The command that installs a package, for the messages that tell the user
# what is missing: Debian's and Pisi Linux's, or only the one of the system
# it runs on. Sourced, not run, by the adapters from the programs' folder and
# by scripts/packages.sh (the first line names its language, as packages make
# everything in libexec executable); common/installhint.cpp makes the same
# choice for the programs. Only bash builtins, as in the adapters.

# befta_system [ROOT]: prints "pisi" where ROOT (default /) holds
# /etc/pisilinux-release or /usr/bin/pisi, "debian" where it holds
# /etc/debian_version or /usr/bin/apt-get; "unknown" for neither or both.
befta_system() {
    local root=${1-} pisi=0 debian=0
    root=${root%/}
    [[ -e $root/etc/pisilinux-release || -e $root/usr/bin/pisi ]] && pisi=1
    [[ -e $root/etc/debian_version || -e $root/usr/bin/apt-get ]] && debian=1
    if ((pisi == debian)); then
        echo unknown
    elif ((pisi)); then
        echo pisi
    else
        echo debian
    fi
}

# befta_install_hint DEBIAN PISI [ROOT]: prints the indented lines
# "    sudo apt-get install DEBIAN" and "    sudo pisi it PISI" that fit the
# system (both where it is neither or cannot tell).
befta_install_hint() {
    local system
    system=$(befta_system "${3-}")
    [[ $system == pisi ]] || printf '    sudo apt-get install %s\n' "$1"
    [[ $system == debian ]] || printf '    sudo pisi it %s\n' "$2"
}
