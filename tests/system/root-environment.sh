#!/bin/bash
# SPDX-FileCopyrightText: 2026 The Befehlstafel authors
# SPDX-License-Identifier: GPL-3.0-or-later
# Run as root (through kdesu's su mode, say), Befehlstafel starts with none of
# the variables that make Qt, the loader or the shells load code from
# elsewhere, and with only the PATH entries that nobody but root can change.
# Run as a user, all of it is the user's own and stays.
#
#   root-environment.sh root|user
source "${BASH_SOURCE[0]%/*}/lib.sh"
run_mode "${1-}"
sandbox "$@"
start_x

# A folder that everybody may write, on PATH as the user's own ~/bin might be.
shared=/tmp/befta-shared-bin
mkdir -p "$shared"
chmod 0777 "$shared"
loading=(QT_PLUGIN_PATH=/tmp/befta-elsewhere QT_STYLE_OVERRIDE=elsewhere
    QT_QPA_PLATFORMTHEME=elsewhere LD_LIBRARY_PATH=/tmp/befta-elsewhere
    BASH_ENV=/tmp/befta-elsewhere/env 'BASH_FUNC_sudo%%=() { :; }'
    PYTHONPATH=/tmp/befta-elsewhere XDG_CONFIG_HOME=/tmp/befta-elsewhere)
# The process's own environ shows what it was started with; its children
# show what it hands on. A konsole of this test's own writes its environment
# at the start's permission step.
tools=/tmp/befta-env-tools
mkdir -p "$tools"
printf '#!/bin/bash\nexec /usr/bin/env >/tmp/befta-env-tools/konsole.env\n' >"$tools/konsole"
chmod 755 "$tools/konsole"
chmod 1777 "$tools"
start_as_user env LANG=C PATH="$tools:$shared:/usr/bin:/bin" "${loading[@]}" \
    "$PROGRAM_DIR/Befehlstafel"
app=$BEFTA_STARTED
wait_window '^Befehlstafel ' >/dev/null
wait_until 10 test -s "$tools/konsole.env" || die "the permission step's konsole did not run"
handed=$(<"$tools/konsole.env")
path=$(sed -n 's/^PATH=//p' <<<"$handed")
for variable in "${loading[@]}"; do
    if [[ $BEFTA_MODE == root ]]; then
        ! grep -qF -- "${variable%%=*}=" <<<"$handed" || die "root's Befehlstafel hands on $variable"
    else
        grep -qF -- "${variable%%=*}=" <<<"$handed" || die "the user's Befehlstafel lost $variable"
    fi
done
if [[ $BEFTA_MODE == root ]]; then
    [[ $path == "$tools:/usr/bin:/bin" ]] || die "root's PATH is $path"
else
    [[ $path == "$tools:$shared:/usr/bin:/bin" ]] || die "the user's PATH is $path"
fi
close_window "$(wait_window '^Befehlstafel ')"
expect_ended "$app" Befehlstafel
echo "root-environment ($BEFTA_MODE): all checks passed"
