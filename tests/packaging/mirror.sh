# shellcheck shell=bash
# SPDX-FileCopyrightText: 2026 The Befehlstafel authors
# SPDX-License-Identifier: GPL-3.0-or-later

# befta_debian_mirror RELEASE: prints the first archive that the machine's
# apt takes RELEASE from, in the one-line or in the deb822 format; nothing
# when none does. For the tests that debootstrap a root of their own.
befta_debian_mirror() {
    local mirror
    mirror=$(cat /etc/apt/sources.list /etc/apt/sources.list.d/*.list 2>/dev/null |
        awk -v r="$1" '$1 == "deb" { for (i = 2; i < NF; i++) if ($i !~ /^\[|=|\]$/) break
                                           if ($(i + 1) == r) { print $i; exit } }')
    if [[ -z $mirror ]]; then
        mirror=$(cat /etc/apt/sources.list.d/*.sources 2>/dev/null |
            awk -v r="$1" 'function check() { if (t && s && u) { print u; done = 1; exit } t = s = 0; u = "" }
                                 /^[[:space:]]*$/ { check(); next }
                                 $1 == "Types:" { for (i = 2; i <= NF; i++) if ($i == "deb") t = 1 }
                                 $1 == "URIs:" { u = $2 }
                                 $1 == "Suites:" { for (i = 2; i <= NF; i++) if ($i == r) s = 1 }
                                 END { if (!done) check() }')
    fi
    printf '%s\n' "$mirror"
}
