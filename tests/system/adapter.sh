#!/bin/bash
# SPDX-FileCopyrightText: 2026 The Befehlstafel authors
# SPDX-License-Identifier: GPL-3.0-or-later
# The konsole adapter: which terminal each call reaches, with which
# arguments and exit status, and that it never picks itself.
source "${BASH_SOURCE[0]%/*}/lib.sh"
sandbox "$@"

# Stand-in terminals, each in a folder of its own; they record their name,
# process id and arguments, and end with $FAKE_STATUS.
t=/tmp/adapter
a=$ADAPTER_DIR
fake() {
    mkdir -p "$t/$1"
    cat >"$t/$1/$2" <<'EOF'
#!/bin/bash
printf -v line ' %q' "${0##*/}" "$@"
printf '%s\n' "$$" >"$ADAPTER_PIDS"
printf '%s\n' "${line# }" >>"$ADAPTER_CALLS"
exit "${FAKE_STATUS:-0}"
EOF
    chmod 755 "$t/$1/$2"
}
fake k konsole
fake x xterm
fake e x-terminal-emulator
fake run recorder
fake run -x
# A copy of the adapter (not a link) in a folder of its own, earlier on PATH,
# with what it trusts one folder up, as the programs' folder holds it.
mkdir "$t/copy" && cp "$a/konsole" "$t/copy/konsole"
cp "$a/../trustedtools.sh" "$t/trustedtools.sh"
# The adapter's folder through a link, the adapter under another name in
# another folder, and the adapter started through a link that lies beside a
# real terminal.
ln -s "$a" "$t/link"
mkdir "$t/alias" && ln -s "$a/konsole" "$t/alias/konsole"
fake beside xterm && ln -s "$a/konsole" "$t/beside/konsole"
export ADAPTER_CALLS=$t/calls ADAPTER_PIDS=$t/pids

# check NAME PATH ARGS EXPECTED STATUS: runs "konsole ARGS" with PATH (both
# given as shell words; EXPECTED too, empty when no terminal may be started)
# and compares the terminal's record, the exit status, and that the adapter's
# own process became the terminal (exec), as its callers wait for it; with
# a sixth argument "child", what it started is a child it waits for.
check() {
    local name=$1 status=0 pid want got
    local -a path args expected
    eval "path=($2) args=($3) expected=($4)"
    rm -f "$ADAPTER_CALLS" "$ADAPTER_PIDS" "$t/stderr"
    PATH=$(IFS=:; echo "${path[*]}") konsole "${args[@]}" 2>"$t/stderr" &
    pid=$!
    wait "$pid" || status=$?
    want=$( ((${#expected[@]} == 0)) || argv_line "${expected[@]}")
    got=$(cat "$ADAPTER_CALLS" 2>/dev/null || true)
    if [[ $got != "$want" || $status != "$5" ]]; then
        fail "$name: status $status (expected $5), started:" "${got:-nothing}" "expected:" \
            "${want:-nothing}" "$(sed 's/^/stderr: /' "$t/stderr")"
    elif [[ -n $want && ${6-} != child && $(<"$ADAPTER_PIDS") != "$pid" ]]; then
        fail "$name: the terminal runs as process $(<"$ADAPTER_PIDS"), not as the adapter's $pid"
    fi
}

s=/usr/lib/some/script
# name | PATH | arguments | expected terminal call | exit status
cases=(
    "konsole first, in the caller's folder|\$a \$t/x \$t/k \$t/e|--noclose -e $s 'a b' ''|konsole --separate --noclose -p 'LocalTabTitleFormat=Befehlstafel : %n' --workdir \$PWD -e $s 'a b' ''|0"
    "plain konsole|\$a \$t/k|--noclose|konsole --separate --noclose|0"
    "xterm second|\$a \$t/e \$t/x|--noclose -e $s x|xterm -hold -e $s x|0"
    "plain xterm|\$a \$t/x|--noclose|xterm|0"
    "x-terminal-emulator last|\$a \$t/e|--noclose -e $s 'a b'|x-terminal-emulator -e /bin/bash -c '\"\$0\" \"\$@\"; read -r -p \"[Enter] \"' $s 'a b'|0"
    "plain x-terminal-emulator|\$a \$t/e|--noclose|x-terminal-emulator|0"
    "terminal status passes through|\$a \$t/x|--noclose -e $s|xterm -hold -e $s|5"
    "own folder twice|\$a \$a \$t/x|--noclose|xterm|0"
    "own folder through a link|\$t/link \$a \$t/x|--noclose|xterm|0"
    "itself under another name|\$a \$t/alias \$t/x|--noclose|xterm|0"
    "a copy of itself earlier on PATH|\$t/copy \$a \$t/x|--noclose|xterm|0"
    "started through a link beside a terminal|\$t/beside|--noclose|xterm|0"
    "background command|\$a \$t/k \$t/run|--background-mode -e recorder 'a b' ''|recorder 'a b' ''|0"
    "background status passes through|\$a \$t/run \$t/k|--background-mode -e recorder|recorder|3"
    "background command that starts with a dash|\$a \$t/run|--background-mode -e -x a|-x a|0"
    "background command not found|\$a \$t/k \$t/run|--background-mode -e no-such-command||127"
)
for row in "${cases[@]}"; do
    IFS='|' read -r name path args expected status <<<"$row"
    # A terminal's or command's status must come back unchanged.
    export FAKE_STATUS=$status
    check "$name" "$path" "$args" "$expected" "$status"
done
export FAKE_STATUS=0

# Empty and relative entries name the working folder, which may be another
# user's: a konsole there is never run, also not as a background command.
fake cwd/bin konsole
fake cwd/bin chmod
cd "$t/cwd/bin" || die "no folder $t/cwd/bin"
check "empty entry, konsole in the working folder" "\$a '' \$t/x" "--noclose" "xterm" 0
check "background command in the working folder" "\$a ''" "--background-mode -e chmod" "" 127
cd "$t/cwd" || die "no folder $t/cwd"
check "relative entry" "\$a bin \$t/x" "--noclose -e $s" "xterm -hold -e $s" 0
check "relative entry, background command" "\$a bin \$t/run" "--background-mode -e chmod" "" 127
cd "$t" || die "no folder $t"
# A line feed in a folder on PATH (the adapter's own, say) hides no entry.
lf_dir=$t/line$'\n'feed
mkdir "$lf_dir" && cp "$a/konsole" "$lf_dir/konsole"
check "a line feed in the adapter's folder" "\"\$lf_dir\" \$t/k" "--noclose" \
    "konsole --separate --noclose" 0

# The working folder by its real path, not by an inherited PWD: that may
# name a link which another user points elsewhere once the adapter has
# started, before konsole looks it up.
mkdir "$t/private" && ln -s "$t/private" "$t/pwd-link"
cd "$t/pwd-link" || die "no folder $t/pwd-link"
[[ $PWD == "$t/pwd-link" ]] || die "PWD is $PWD"
check "a PWD that names a link" "\$a \$t/k" "--noclose -e $s" \
    "konsole --separate --noclose -p 'LocalTabTitleFormat=Befehlstafel : %n' --workdir \$t/private -e $s" 0
cd "$t" || die "no folder $t"

# Run as root, a terminal or a background command is taken only where
# nobody but root can change it: another user's folder on PATH is passed
# over, and named.
fake foreign konsole
fake foreign recorder
chown -R 4242 "$t/foreign"
check "root passes over another user's konsole" "\$a \$t/foreign \$t/x" "--noclose" "xterm" 0
grep -qxF "konsole: not started, since someone other than root can change it: $t/foreign" "$t/stderr" ||
    fail "root passes over another user's konsole: stderr is '$(<"$t/stderr")'"
check "root passes over another user's background command" "\$a \$t/foreign \$t/run" \
    "--background-mode -e recorder" "recorder" 0
chmod 777 "$t/k"
check "root passes over a konsole in a folder that anyone may write" "\$a \$t/k \$t/x" "--noclose" "xterm" 0
chmod 755 "$t/k"

# The background command gets none of the caller's terminal: what it prints
# (the start script's clear) on standard output or error never reaches it,
# and none of its three standard streams is a terminal. Through script(1),
# whose terminal the adapter is given; the probe writes which of them are
# terminals to a file.
cat >"$t/tty-probe" <<'EOF'
#!/bin/bash
ttys=
for fd in 0 1 2; do [[ -t $fd ]] && ttys+=" $fd"; done
printf '%s' "$ttys" >"$0.found"
printf background-output
printf background-error >&2
EOF
chmod 755 "$t/tty-probe"
script_out=$(PATH="$a:/usr/bin:/bin" /usr/bin/script -qec "konsole --background-mode -e $t/tty-probe" /dev/null)
[[ $script_out != *background-* ]] || fail "the background command wrote to the caller's terminal: $script_out"
[[ -e $t/tty-probe.found ]] || fail "the background command did not run"
[[ ! -s $t/tty-probe.found ]] || fail "the background command got the caller's terminal as fd$(<"$t/tty-probe.found")"
script_out=$(PATH="$a:/usr/bin:/bin" konsole --background-mode -e printf background-output)
[[ $script_out == background-output ]] || fail "the background command's output into a pipe is lost: $script_out"

# No terminal besides the adapter itself: a clear message and 127.
check "none found" "\$a \$t/link \$t/alias" "--noclose -e $s" "" 127
[[ $(<"$t/stderr") == "konsole: no terminal emulator found (looked for konsole, xterm, x-terminal-emulator)" ]] ||
    fail "none found: stderr is '$(<"$t/stderr")'"

# The same with the message box beside the adapter's folder, as the build
# tree and an install lay them out: a stand-in notice records what it would
# show. When it fails, stderr says so too; the status is 127 either way.
mkdir -p "$t/laid-out/terminal"
cp "$a/konsole" "$t/laid-out/terminal/konsole"
cat >"$t/laid-out/notice" <<'EOF'
#!/bin/bash
printf -v line ' %q' notice "$@"
printf '%s\n' "${line# }" >>"$ADAPTER_CALLS"
exit "${NOTICE_STATUS:-0}"
EOF
chmod 755 "$t/laid-out/notice"
# With the install command of this system (Debian) from the programs' folder.
install -m 644 "${BEFTA_ADAPTER%/*}/../installhint.sh" "$t/laid-out/installhint.sh"
install -m 644 "$a/../trustedtools.sh" "$t/laid-out/trustedtools.sh"
# The adapter started through a link in another folder finds them too.
mkdir -p "$t/elsewhere" && ln -s "$t/laid-out/terminal/konsole" "$t/elsewhere/konsole"
hint="    sudo apt-get install konsole"
message="No terminal emulator was found, so the command cannot run. \
Install konsole, xterm or another terminal emulator (x-terminal-emulator), for example:

$hint"
for NOTICE_STATUS in 0 1; do
    export NOTICE_STATUS
    check "none found, message box ending with $NOTICE_STATUS" "\$t/laid-out/terminal \$t/alias" "--noclose" \
        "notice Befehlstafel '$message'" 127 child
    expected="konsole: no terminal emulator found (looked for konsole, xterm, x-terminal-emulator)"$'\n'$hint
    ((NOTICE_STATUS == 0)) || expected+=$'\n'"konsole: the message box could not be shown ($t/laid-out/terminal/../notice)"
    [[ $(<"$t/stderr") == "$expected" ]] ||
        fail "none found with notice: stderr is '$(<"$t/stderr")'"
done
export NOTICE_STATUS=0
check "none found, started through a link" "\$t/elsewhere \$t/alias" "--noclose" \
    "notice Befehlstafel '$message'" 127 child
unset NOTICE_STATUS
# In the window's language, else the locale's.
declare -A texts=([english]=$message)
texts[german]="Es wurde kein Terminalprogramm gefunden, daher kann der Befehl nicht laufen. \
Bitte konsole, xterm oder ein anderes Terminalprogramm (x-terminal-emulator) installieren, zum Beispiel:

$hint"
texts[dutch]="Er is geen terminalemulator gevonden, dus de opdracht kan niet worden uitgevoerd. \
Installeer konsole, xterm of een andere terminalemulator (x-terminal-emulator), bijvoorbeeld:

$hint"
for case in "de:nl_NL.UTF-8:german" "ge::german" "nl:de_DE.UTF-8:dutch" "en:de_DE.UTF-8:english" \
    "fr::english" ":nl_NL.UTF-8:dutch" ":de_DE.UTF-8:german"; do
    IFS=: read -r BEFTA_LANGUAGE LANG text <<<"$case"
    export BEFTA_LANGUAGE LANG
    check "none found, window '$BEFTA_LANGUAGE', locale '$LANG'" "\$t/laid-out/terminal \$t/alias" \
        "--noclose" "notice Befehlstafel '${texts[$text]}'" 127 child
done
unset BEFTA_LANGUAGE
export LANG=C.UTF-8

# Every other call: usage on stderr, exit 2, nothing started.
for args in "" "--help" "-e $s" "--noclose -x $s" "--noclose -e" "--noclose $s" \
    "--background-mode" "--background-mode -e" "--background-mode $s"; do
    check "usage for '$args'" "\$a \$t/k" "$args" "" 2
    grep -q '^usage: konsole --background-mode -e COMMAND' "$t/stderr" ||
        fail "usage for '$args': no usage message"
done

# The command given to x-terminal-emulator runs the script with exactly its
# arguments, then waits for Enter.
check "x-terminal-emulator command" "\$a \$t/e" "--noclose -e \$t/run/recorder 'a b' ''" \
    "x-terminal-emulator -e /bin/bash -c '\"\$0\" \"\$@\"; read -r -p \"[Enter] \"' \$t/run/recorder 'a b' ''" 0
recorded=()
eval "recorded=($(<"$ADAPTER_CALLS"))"
rm "$ADAPTER_CALLS"
echo | "${recorded[@]:2}" 2>/dev/null
[[ $(<"$ADAPTER_CALLS") == "$(argv_line recorder 'a b' '')" ]] ||
    fail "x-terminal-emulator command ran: $(<"$ADAPTER_CALLS")"

((failures == 0)) || die "$failures adapter checks failed"
echo "adapter: all checks passed"
