#!/bin/bash
# SPDX-FileCopyrightText: 2026 The Befehlstafel authors
# SPDX-License-Identifier: GPL-3.0-or-later
# befta_untrusted is read by the adapters that source this file.
# shellcheck disable=SC2034

# What the adapters trust, sourced by them from the programs' folder: the
# system's own tools and the test whether only root can change a file.
# Systems without a merged /usr keep a tool in /bin or in /usr/bin (Pisi
# Linux's stat lies in /usr/bin, its readlink in /bin), so no path is fixed;
# the caller's PATH names the user's folders and is never asked.

befta_system_folders=(/usr/bin /bin /usr/sbin /sbin)
befta_untrusted=

# befta_system_tool NAME: sets REPLY to NAME in the first of the system's
# folders that holds it as an executable file; false when none does.
befta_system_tool() {
    local folder
    for folder in "${befta_system_folders[@]}"; do
        REPLY=$folder/$1
        [[ -f $REPLY && -x $REPLY ]] && return 0
    done
    REPLY=
    return 1
}

# befta_root_only PATH: true when PATH and every folder and link on its way
# (each link followed) belong to root and neither group nor others may write
# them, a sticky folder aside (there only an entry's owner may rename it);
# otherwise it sets befta_untrusted to the first entry that fails. A program
# that another user could replace would run in root's or the user's stead.
befta_root_only() {
    local pending=$1 resolved='' part next target links=0 stat readlink
    befta_untrusted=$1
    [[ $pending == /* ]] || return 1
    befta_system_tool stat && stat=$REPLY || return 1
    befta_system_tool readlink && readlink=$REPLY || return 1
    befta_root_entry / || return 1
    while [[ -n $pending ]]; do
        part=${pending%%/*}
        if [[ $pending == */* ]]; then pending=${pending#*/}; else pending=; fi
        case $part in
        '' | .) continue ;;
        ..)
            resolved=${resolved%/*}
            continue
            ;;
        esac
        next=$resolved/$part
        befta_root_entry "$next" || return 1
        if ((befta_kind == 8#120000)); then
            if ((++links > 40)) || ! target=$("$readlink" -- "$next"); then
                befta_untrusted=$next
                return 1
            fi
            [[ $target == /* ]] && resolved=
            pending=$target/$pending
            continue
        fi
        resolved=$next
    done
}

# befta_root_entry ENTRY: sets befta_kind to its file type; true when it
# belongs to root and only root may write it (a link's own mode means
# nothing). Uses stat as befta_root_only found it.
befta_root_entry() {
    local info uid mode
    info=$("$stat" -c '%u %f' -- "$1" 2>/dev/null) || {
        befta_untrusted=$1
        return 1
    }
    uid=${info% *} mode=$((16#${info#* }))
    befta_kind=$((mode & 8#170000))
    if ((uid != 0 || (befta_kind != 8#120000 && (mode & 8#022) != 0
        && !(befta_kind == 8#040000 && (mode & 8#1000) != 0)))); then
        befta_untrusted=$1
        return 1
    fi
}
