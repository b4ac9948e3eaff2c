# shellcheck shell=bash
# SPDX-FileCopyrightText: 2026 The Befehlstafel authors
# SPDX-License-Identifier: GPL-3.0-or-later

# Sourced by the stand-ins: appends one record per call to $BEFTA_LOG/NAME.log.
# A record is one line: the arguments, each quoted as printf %q does (so a
# blank inside an argument shows as "\ " and an empty one as ''), joined by
# single blanks. Built in one piece and written with one write, so that
# records of processes that run at the same time do not mix.
# NAME.signals gets one line per call as well, the blocked and ignored
# signals the stand-in started with: "SigBlk:HEX SigIgn:HEX" as in
# /proc/self/status. A child reads them, since bash ignores SIGQUIT itself
# but hands its programs the dispositions it was started with; it is named
# by its path, as the script may run with only the stand-ins on PATH.
# The folder after "--workdir", new for each terminal, is recorded as PRIVATE
# when it is what Befehlstafel promises (see private_folder), else as
# NOT-PRIVATE:PATH.
record() {
    local name=$1 line='' i
    shift
    if [[ -z ${BEFTA_LOG-} || ! -d $BEFTA_LOG ]]; then
        echo "$name stand-in: BEFTA_LOG is not a folder" >&2
        exit 99
    fi
    local -a args=("$@")
    for ((i = 0; i + 1 < ${#args[@]}; i++)); do
        [[ ${args[i]} == --workdir ]] || continue
        if private_folder "${args[i + 1]}"; then
            args[i + 1]=PRIVATE
        else
            args[i + 1]=NOT-PRIVATE:${args[i + 1]}
        fi
    done
    set -- "${args[@]}"
    (($# == 0)) || printf -v line ' %q' "$@"
    printf '%s\n' "${line# }" >>"$BEFTA_LOG/$name.log"
    local signals
    signals=$(/bin/grep -E '^Sig(Blk|Ign):' /proc/self/status)
    signals=${signals//$'\t'/}
    printf '%s\n' "${signals//$'\n'/ }" >>"$BEFTA_LOG/$name.signals"
}

# private_folder PATH: PATH is the folder this process was started in, a
# folder of Befehlstafel's below /tmp, empty, mode 700 and this user's own.
private_folder() {
    [[ $1 -ef $PWD && $1 == /tmp/befehlstafel-terminal.* && -d $1 && ! -L $1
        && $(/usr/bin/stat -c '%a %u' -- "$1") == "700 $(/usr/bin/id -u)"
        && -z $(/bin/ls -A -- "$1") ]]
}
