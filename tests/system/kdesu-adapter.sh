#!/bin/bash
# SPDX-FileCopyrightText: 2026 The Befehlstafel authors
# SPDX-License-Identifier: GPL-3.0-or-later
# The kdesu adapter's branches, with recording stand-ins at the fixed system
# paths where it looks for kdesu and pkexec: an overlay on /usr, seen only
# inside this namespace, takes the stand-ins and hides whatever the machine
# has there. For each case: which front-end is called, with which arguments,
# that the command line reaches the root shell byte for byte, and that its
# exit status comes back. A hostile PATH and working folder hold a kdesu, a
# pkexec and the tools the adapter uses; none of them may run.
#
#   kdesu-adapter.sh root|user
source "${BASH_SOURCE[0]%/*}/lib.sh"
run_mode "${1-}"
sandbox "$@"

# The adapter laid out as installed, with a recording message program one
# folder up, and reached through a link at KDE 4's path as well.
layout=/mnt/layout
install -D -m 755 "$BEFTA_KDESU" "$layout/kdesu/kdesu"
cat >"$layout/notice" <<STANDIN
#!/bin/bash
source "$STANDIN_DIR/record.sh"
record notice "\$@"
exit \${NOTICE_STATUS:-0}
STANDIN
chmod 755 "$layout/notice"
install -m 644 "${BEFTA_ADAPTER%/*}/../installhint.sh" "$layout/installhint.sh"
install -m 644 "${BEFTA_ADAPTER%/*}/../trustedtools.sh" "$layout/trustedtools.sh"

# In a user namespace /usr's folders belong to nobody, even on an overlay.
[[ $BEFTA_OUTER_UID == 0 ]] || { echo "skipped: only root can lay out files below /usr"; exit 77; }
mkdir -p /tmp/usr/upper /tmp/usr/work
mount -t overlay befta-usr -o lowerdir=/usr,upperdir=/tmp/usr/upper,workdir=/tmp/usr/work /usr ||
    { echo "skipped: no overlay can be mounted on /usr here"; exit 77; }
mkdir -p /usr/lib/kde4/libexec
ln -s "$layout/kdesu/kdesu" /usr/lib/kde4/libexec/kdesu

multiarch=/usr/lib/x86_64-linux-gnu
[[ -d $multiarch ]] || multiarch=$(ls -d /usr/lib/*-linux-* | head -n 1)
places=()
for version in kf6 kf5; do
    places+=("$multiarch/libexec/$version/kdesu" "/usr/libexec/$version/kdesu"
        "/usr/lib64/libexec/$version/kdesu" "/usr/lib/$version/kdesu")
done

# A kdesu stand-in records its call, then runs "--noignorebutton -c LINE"
# (no Ignore button, which would run the line as the user) the way the real one
# does after the password: in a shell. The pkexec stand-in records its call and
# the environment it was given, then runs the rest with an empty environment,
# as pkexec does.
kdesu_standin() {
    mkdir -p "${1%/*}"
    cat >"$1" <<STANDIN
#!/bin/bash
source "$STANDIN_DIR/record.sh"
record kdesu "\$0" "\$@"
[[ \$1 == --noignorebutton && \$2 == -c && \$# == 3 ]] || exit 99
exec /bin/sh -c "\$3"
STANDIN
    chmod "${2:-755}" "$1"
}
pkexec_standin() {
    cat >/usr/bin/pkexec <<STANDIN
#!/bin/bash
source "$STANDIN_DIR/record.sh"
record pkexec "\$@"
[[ -z \${PKEXEC_STATUS-} ]] || exit "\$PKEXEC_STATUS"
exec /usr/bin/env -i "\$@"
STANDIN
    chmod 755 /usr/bin/pkexec
}

# Nothing the test did not put there: no kdesu at any place, no pkexec.
clear_front_ends() {
    rm -f "${places[@]}" /usr/bin/pkexec "$multiarch"/../*-linux-*/libexec/kf[56]/kdesu
    rm -f "$BEFTA_LOG"/*.log
}

hostile=$BEFTA_WORK/hostile
mkdir -p "$hostile"
for name in kdesu pkexec readlink stat env sh bash notice kdesu_stub; do
    printf '#!/bin/sh\ntouch %s\n' "$BEFTA_WORK/hostile-ran" >"$hostile/$name"
    chmod 755 "$hostile/$name"
done
chmod -R a+rwX "$BEFTA_WORK"

out=$BEFTA_WORK/out
# What the root shell must see: blanks, quotes of both kinds, $, backticks,
# a command substitution, a backslash and a line feed; and the status.
line=$'printf \'[%s]\' "two  blanks" \'$HOME `id` $(id) \\\\\' "it\'s" "a\nb" >'"$out"'; exit 7'
want_out=$'[two  blanks][$HOME `id` $(id) \\\\][it\'s][a\nb]'

problem() { fail "$case_name: $*"; }

# run_adapter [-u VAR...] [VAR=VALUE...] -- ARGS...: runs the adapter (through the link
# at KDE 4's path) as the user of this run, from the hostile folder with the
# hostile PATH, and sets status and stderr.
run_adapter() {
    local settings=()
    while [[ $1 != -- ]]; do settings+=("$1"); shift; done
    shift
    rm -f "$out" "$BEFTA_WORK/hostile-ran" "$BEFTA_WORK/stderr"
    status=0
    (cd "$hostile" && run_as_user env "${settings[@]}" PATH="$hostile:." \
        /usr/lib/kde4/libexec/kdesu "$@" 2>"$BEFTA_WORK/stderr") || status=$?
    stderr=$(cat "$BEFTA_WORK/stderr")
    [[ ! -e $BEFTA_WORK/hostile-ran ]] || problem "a program from PATH or the working folder ran"
}

# kdesu_case NAME EXPECTED_KDESU [PERMISSIONS=]KDESU... [pkexec]
kdesu_case() {
    case_name=$1
    local expected=$2 entry
    shift 2
    clear_front_ends
    for entry in "$@"; do
        if [[ $entry == pkexec ]]; then pkexec_standin
        elif [[ $entry == *=* ]]; then kdesu_standin "${entry#*=}" "${entry%%=*}"
        else kdesu_standin "$entry"; fi
    done
    run_adapter -- "$line"
    [[ $(cat "$BEFTA_LOG/kdesu.log" 2>/dev/null) == "$(argv_line "$expected" --noignorebutton -c "$line")" ]] ||
        problem "kdesu calls: $(cat "$BEFTA_LOG/kdesu.log" 2>/dev/null || echo none), expected $expected"
    [[ ! -e $BEFTA_LOG/pkexec.log ]] || problem "pkexec was called"
    [[ $status == 7 ]] || problem "exit status $status, not the command's 7; stderr: $stderr"
    [[ $(cat "$out" 2>/dev/null) == "$want_out" ]] || problem "the root shell printed: $(cat "$out" 2>/dev/null)"
}

m=$multiarch/libexec
kdesu_case "KF6 before KF5" "$m/kf6/kdesu" "$m/kf5/kdesu" "$m/kf6/kdesu"
kdesu_case "KF6 anywhere before KF5 in multiarch" /usr/lib/kf6/kdesu "$m/kf5/kdesu" /usr/lib/kf6/kdesu
kdesu_case "KF6 in /usr/libexec" /usr/libexec/kf6/kdesu /usr/libexec/kf6/kdesu /usr/lib/kf5/kdesu
kdesu_case "KF6 in /usr/lib64/libexec" /usr/lib64/libexec/kf6/kdesu /usr/lib64/libexec/kf6/kdesu
kdesu_case "KF5 in multiarch, before pkexec" "$m/kf5/kdesu" "$m/kf5/kdesu" pkexec
kdesu_case "KF5 in /usr/libexec" /usr/libexec/kf5/kdesu /usr/libexec/kf5/kdesu /usr/lib/kf5/kdesu
kdesu_case "KF5 in /usr/lib64/libexec" /usr/lib64/libexec/kf5/kdesu /usr/lib64/libexec/kf5/kdesu
kdesu_case "KF5 in /usr/lib" /usr/lib/kf5/kdesu /usr/lib/kf5/kdesu
kdesu_case "a kdesu that cannot be run is passed over" "$m/kf5/kdesu" "644=$m/kf6/kdesu" "$m/kf5/kdesu"
kdesu_case "a group-writable kdesu is passed over" "$m/kf5/kdesu" "775=$m/kf6/kdesu" "$m/kf5/kdesu"

# A kdesu that another user could replace is passed over, and named when
# nothing else is found: another user's file, a folder of theirs, or a link
# on the way that leads into one.
mallory=$BEFTA_WORK/mallory
mkdir -p "$mallory/kf6"
chown -R 4242:4242 "$mallory"
untrusted_case() {
    case_name=$1
    local expected=$2 setup=$3 undo=$4
    clear_front_ends
    kdesu_standin "$m/kf6/kdesu"
    kdesu_standin "$mallory/kf6/kdesu"
    eval "$setup"
    [[ $expected == none ]] || kdesu_standin "$expected"
    run_adapter -- "$line"
    local calls
    calls=$(cat "$BEFTA_LOG/kdesu.log" 2>/dev/null) || true
    if [[ $expected == none ]]; then
        [[ -z $calls && $status == 1 && ! -e $out ]] ||
            problem "status $status, kdesu calls: ${calls:-none}"
        eval "text=($(cat "$BEFTA_LOG/notice.log" 2>/dev/null))"
        [[ ${text[1]-} == *"someone other than root can change it: $5"* ]] ||
            problem "the message does not name $5: ${text[1]-nothing}"
    else
        [[ $calls == "$(argv_line "$expected" --noignorebutton -c "$line")" && $status == 7 ]] ||
            problem "status $status, kdesu calls: ${calls:-none}, expected $expected"
    fi
    eval "$undo"
}
untrusted_case "another user's kdesu" "$m/kf5/kdesu" \
    'chown 4242 "$m/kf6/kdesu"' ''
untrusted_case "a kdesu in another user's folder" "$m/kf5/kdesu" \
    'chown 4242 "$m/kf6"' 'chown 0 "$m/kf6"'
untrusted_case "/usr/lib/kf6 a link into another user's folder" none \
    'rm -f "$m/kf6/kdesu"; rm -rf /usr/lib/kf6; ln -s "$mallory/kf6" /usr/lib/kf6' 'rm /usr/lib/kf6' \
    "$mallory"
untrusted_case "another user's link to root's kdesu" "$m/kf5/kdesu" \
    'rm -f "$m/kf6/kdesu"; ln -s /bin/true "$m/kf6/kdesu"; chown -h 4242 "$m/kf6/kdesu"' \
    'rm -f "$m/kf6/kdesu"'
# A link whose ".." leads out of root's folders: KF6's kdesu names
# ../x/kdesu, which is x beside kf6 (another user's), not the root-owned
# kf6/x/kdesu that a walk ignoring ".." would check.
untrusted_case "a link through .. into another user's folder" "$m/kf5/kdesu" \
    'rm -f "$m/kf6/kdesu"; mkdir -p "$m/kf6/x" "$m/x"; kdesu_standin "$m/kf6/x/kdesu";
     kdesu_standin "$m/x/kdesu"; chown -R 4242 "$m/x"; ln -s ../x/kdesu "$m/kf6/kdesu"' \
    'rm -rf "$m/kf6/kdesu" "$m/kf6/x" "$m/x"'
# pkexec that another user could replace is never run, and is named.
untrusted_case "another user's pkexec" none \
    'rm -f "$m/kf6/kdesu" "$mallory/kf6/kdesu"; pkexec_standin; chown 4242 /usr/bin/pkexec' \
    'rm -f /usr/bin/pkexec' /usr/bin/pkexec

# Without a merged /usr, stat need not lie in /bin (Pisi Linux keeps it in
# /usr/bin only): here it lies in /usr/sbin alone, and a stat in PATH is
# never asked.
stat_at=$(readlink -f /usr/bin/stat)
mv "$stat_at" /usr/sbin/stat
[[ ! -e /bin/stat && ! -e /usr/bin/stat ]] || die "stat is still in /bin or /usr/bin"
kdesu_case "stat in /usr/sbin only" "$m/kf6/kdesu" "$m/kf6/kdesu"
mv /usr/sbin/stat "$stat_at"

# The start script's call, "sh FILE": the adapter checks FILE as its caller
# and hands root its text, never the path. The kdesu stand-in here waits, as
# the password dialog would, until go appears; meanwhile the script is
# removed and another user's put in its place. It keeps the line it was
# given, which the test then runs as root: the start script's line 10 runs a
# recording Befehlstafel, another user's script would touch hostile-ran.
script=/tmp/KDESU-PiSi-Skript.sh
mkdir -p "$layout/bin"
printf '#!/bin/bash\nsource "%s/record.sh"\nrecord Befehlstafel "$@"\n' "$STANDIN_DIR" >"$layout/bin/Befehlstafel"
chmod 755 "$layout/bin/Befehlstafel"
own_text=$(cat "$BEFTA_LIB_DIR/../../rootschleuse/startscript-head.in"; printf "exec '%s'\nexit 0\n" "$layout/bin/Befehlstafel"; echo .)
own_text=${own_text%.}
evil_text=$'#!/bin/bash\ntouch '"$BEFTA_WORK/hostile-ran"$'\n'
waiting_kdesu() {
    mkdir -p "${1%/*}"
    cat >"$1" <<STANDIN
#!/bin/bash
source "$STANDIN_DIR/record.sh"
record kdesu "\$0" "\$@"
until [[ -e $BEFTA_WORK/go ]]; do sleep 0.05; done
printf '%s' "\$3" >"$BEFTA_WORK/root-line"
STANDIN
    chmod 755 "$1"
}
# plant TEXT OWNER MODE: the file at the script's path.
plant() {
    rm -f "$script"
    printf '%s' "$1" >"$script"
    chown "$2" "$script"
    chmod "$3" "$script"
}
# start_script_case NAME TEXT OWNER MODE ACCEPTED [SETUP]
start_script_case() {
    case_name=$1
    local accepted=$5
    clear_front_ends
    rm -f "$BEFTA_WORK/go" "$BEFTA_WORK/root-line"
    waiting_kdesu "$m/kf6/kdesu"
    plant "$2" "$3" "$4"
    eval "${6-}"
    (cd "$hostile" && run_as_user env PATH="$hostile:." /usr/lib/kde4/libexec/kdesu "sh $script" \
        2>"$BEFTA_WORK/stderr") &
    local adapter=$! status=0
    if [[ $accepted == yes ]]; then
        wait_file "$BEFTA_LOG/kdesu.log" 10
        # During the dialog: the script goes, another user's takes its place.
        plant "$evil_text" 4242 755
    fi
    touch "$BEFTA_WORK/go"
    wait "$adapter" || status=$?
    if [[ $accepted == yes ]]; then
        [[ $status == 0 && -s $BEFTA_WORK/root-line ]] || problem "status $status, no line reached kdesu"
        [[ $(<"$BEFTA_WORK/root-line") != *"$script"* ]] || problem "root is handed the path: $(<"$BEFTA_WORK/root-line")"
        rm -f "$BEFTA_LOG/Befehlstafel.log"
        (cd "$hostile" && PATH=/usr/bin:/bin /bin/sh -c "$(<"$BEFTA_WORK/root-line")" >/dev/null 2>&1) || true
        [[ -e $BEFTA_LOG/Befehlstafel.log ]] || problem "root's shell did not run the checked script's Befehlstafel"
        [[ ! -e $BEFTA_WORK/hostile-ran ]] || problem "root's shell ran the other user's script"
    else
        [[ $status == 1 && ! -e $BEFTA_LOG/kdesu.log ]] || problem "status $status, kdesu called: $(cat "$BEFTA_LOG/kdesu.log" 2>/dev/null)"
        eval "text=($(cat "$BEFTA_LOG/notice.log" 2>/dev/null))"
        [[ ${text[1]-} == *"Nothing was started: $accepted"* ]] || problem "the message: ${text[1]-none}"
    fi
    rm -f "$script" "$script.2"
}
me=$(user_uid)
start_script_case "the caller's start script, swapped during the dialog" "$own_text" "$me" 755 yes
start_script_case "root's start script" "$own_text" 0 755 yes
start_script_case "another user's start script" "$own_text" 4242 755 \
    "someone other than root or you can change $script"
start_script_case "a start script that the group may write" "$own_text" "$me" 775 \
    "someone other than root or you can change $script"
start_script_case "a start script with a second name" "$own_text" "$me" 755 \
    "someone other than root or you can change $script" 'ln "$script" "$script.2"'
start_script_case "a start script with a line more" "$own_text"$'touch x\n' "$me" 755 \
    "$script is not the start script that Rootschleuse writes"
start_script_case "a start script naming another program" "${own_text/Befehlstafel\'/Befehlstafel2\'}" "$me" 755 \
    "$script is not the start script that Rootschleuse writes"
start_script_case "a link at the start script's path" "$own_text" "$me" 755 \
    "$script is a link" 'mv "$script" "$script.2"; ln -s "$script.2" "$script"'

# The tool the adapter takes: the first in the system's folders.
system_tool() {
    local folder
    for folder in /usr/bin /bin /usr/sbin /sbin; do
        [[ -x $folder/$1 ]] && { echo "$folder/$1"; return; }
    done
}
# pkexec: the command line through sh -c, and the display settings
# handed on, since pkexec clears the environment.
pkexec_case() {
    case_name=$1
    local expected_settings=$2 expected_env=$3
    shift 3
    clear_front_ends
    pkexec_standin
    run_adapter "$@" -- "$line; exit 7"
    local -a settings
    eval "settings=($expected_settings)"
    [[ $(cat "$BEFTA_LOG/pkexec.log" 2>/dev/null) == "$(argv_line "$(system_tool env)" "${settings[@]}" "$(system_tool sh)" -c "$line; exit 7")" ]] ||
        problem "pkexec calls: $(cat "$BEFTA_LOG/pkexec.log" 2>/dev/null || echo none)"
    [[ $status == 7 ]] || problem "exit status $status, not 7; stderr: $stderr"
    [[ $(cat "$out" 2>/dev/null) == "$want_out" ]] || problem "the root shell printed: $(cat "$out" 2>/dev/null)"
    # What the root shell's environment holds.
    rm -f "$out"
    run_adapter "$@" -- 'env | LC_ALL=C sort >'"$out"
    [[ $(grep -v -e '^PWD=' -e '^SHLVL=' -e '^_=' "$out") == "$expected_env" ]] ||
        problem "the root shell's environment: $(cat "$out")"
}
# In a Wayland session root's program goes through Xwayland: the user's
# runtime folder is not handed on.
pkexec_case "pkexec with X11 and Wayland" \
    "DISPLAY=:7 XAUTHORITY=/home/u/.Xauthority\ x" \
    $'DISPLAY=:7\nXAUTHORITY=/home/u/.Xauthority x' \
    DISPLAY=:7 "XAUTHORITY=/home/u/.Xauthority x" WAYLAND_DISPLAY=wayland-1 XDG_RUNTIME_DIR=/run/user/5 \
    HOSTILE=1 LD_PRELOAD=
pkexec_case "pkexec without a display" "" "" -u DISPLAY -u XAUTHORITY -u WAYLAND_DISPLAY -u XDG_RUNTIME_DIR
# Without XAUTHORITY an X client reads ~/.Xauthority; root's would be its own.
mkdir -p "$BEFTA_WORK/home" && touch "$BEFTA_WORK/home/.Xauthority"
pkexec_case "pkexec hands on the user's ~/.Xauthority" \
    "DISPLAY=:7 XAUTHORITY=$BEFTA_WORK/home/.Xauthority" \
    "DISPLAY=:7"$'\n'"XAUTHORITY=$BEFTA_WORK/home/.Xauthority" \
    -u XAUTHORITY -u WAYLAND_DISPLAY -u XDG_RUNTIME_DIR DISPLAY=:7 HOME="$BEFTA_WORK/home"

# pkexec's 126 (dialog dismissed) and 127 (polkit said no) come back as 1,
# kdesu's status for a cancelled password, so that nothing more is said.
for pkexec_status in 126 127; do
    case_name="pkexec ending with $pkexec_status"
    clear_front_ends
    pkexec_standin
    run_adapter PKEXEC_STATUS=$pkexec_status -- "$line"
    [[ $status == 1 && -e $BEFTA_LOG/pkexec.log && ! -e $BEFTA_LOG/notice.log ]] ||
        problem "status $status, not 1"
done

# Nothing found: the message program shows what is missing, with the install
# commands of the system (Debian's here, unless a case says otherwise), else
# stderr; nothing runs.
wanted=('apt-get install kde-cli-tools' 'apt-get install pkexec')
unwanted=('pisi it')
none_case() {
    case_name=$1
    local notice_status=$2 on_stderr=$3
    clear_front_ends
    run_adapter NOTICE_STATUS="$notice_status" -- "$line"
    # 1 once the message box was shown, as for a cancelled password; 127
    # when only stderr could tell.
    local want_status=127
    [[ $notice_status != 0 ]] || want_status=1
    [[ $status == "$want_status" ]] || problem "exit status $status, not $want_status"
    [[ ! -e $out ]] || problem "the command line ran"
    local text
    if [[ $notice_status == missing ]]; then
        [[ ! -e $BEFTA_LOG/notice.log ]] || problem "a message program was called"
    else
        eval "text=($(cat "$BEFTA_LOG/notice.log" 2>/dev/null))"
        [[ ${#text[@]} == 2 && ${text[0]} == 'Rootschleuse: kdesu' ]] ||
            problem "the message program got: $(cat "$BEFTA_LOG/notice.log" 2>/dev/null || echo nothing)"
        for part in kdesu pkexec "${wanted[@]}" 'neither kdesu (KDE Frameworks 6 or 5) nor pkexec'; do
            [[ ${text[1]} == *"$part"* ]] || problem "the message lacks '$part'"
        done
        for part in "${unwanted[@]}"; do
            [[ ${text[1]} != *"$part"* ]] || problem "the message names '$part'"
        done
    fi
    if [[ $on_stderr == yes ]]; then
        [[ $stderr == "Rootschleuse: kdesu"$'\n\n'*"${wanted[0]}"* ]] ||
            problem "stderr: $stderr"
    else
        [[ -z $stderr ]] || problem "stderr: $stderr"
    fi
}
none_case "nothing found: the message" 0 no
none_case "nothing found, the message program fails: stderr" 1 yes
mv "$layout/notice" "$layout/notice.away"
none_case "nothing found, no message program: stderr" missing yes
mv "$layout/notice.away" "$layout/notice"

# Another call than one argument: usage, exit 2, nothing called.
kdesu_standin "$m/kf5/kdesu"
for args in "" "'sh x' y" "-c 'sh x'"; do
    case_name="usage for '$args'"
    rm -f "$BEFTA_LOG"/*.log
    eval "run_adapter -- $args"
    [[ $status == 2 && $stderr == "usage: kdesu 'COMMAND LINE'" ]] || problem "status $status, stderr $stderr"
    [[ ! -e $BEFTA_LOG/kdesu.log ]] || problem "kdesu was called"
done

# On Pisi Linux (its release file and pisi, no Debian files; an overlay on
# /etc as well), Pisi's command alone.
mkdir -p /tmp/etc/upper /tmp/etc/work
if mount -t overlay befta-etc -o lowerdir=/etc,upperdir=/tmp/etc/upper,workdir=/tmp/etc/work /etc; then
    rm -f /etc/debian_version /usr/bin/apt-get
    touch /etc/pisilinux-release /usr/bin/pisi
    wanted=('sudo pisi it kde-cli-tools') unwanted=('apt-get')
    none_case "nothing found on Pisi Linux: the message" 0 no
    none_case "nothing found on Pisi Linux, no message program: stderr" 1 yes
else
    echo "SKIP nothing found on Pisi Linux: no overlay can be mounted on /etc here"
fi

((failures == 0)) || die "$failures kdesu adapter checks failed"
echo "kdesu adapter ($BEFTA_MODE): all checks passed"
