#!/bin/bash
# SPDX-FileCopyrightText: 2026 The Befehlstafel authors
# SPDX-License-Identifier: GPL-3.0-or-later
# The kdesu adapter on a system without a merged /usr, as Pisi Linux lays
# it out: stat in /usr/bin only, readlink in /bin. Debian 12's debootstrap
# --no-merged-usr lays out the same, from the machine's own mirror; the root
# is kept for the next run. In it, as root and as a normal user, the adapter
# is started through the link at KDE 4's path with the start script's call,
# checks the script and hands the stand-in kdesu (root's, at KF5's path)
# the script's text; nothing of the caller's PATH runs.
#
#   unmerged-usr.sh ROOT_DIR PROGRAMS_DIR
set -uo pipefail
root=$1 programs=$2
here=$(cd "${BASH_SOURCE[0]%/*}" && pwd)
skip() { echo "skipped: $*"; exit 77; }
[[ $("$here/../private-tmp" --machine-uid) == 0 ]] || skip "debootstrap and chroot need root"
[[ ${BEFTA_PRIVATE_TMP_DONE-} == 1 ]] \
    || BEFTA_PRIVATE_TMP_DONE=1 exec "$here/../private-tmp" /bin/bash "$0" "$@"
source "$here/../support/failures.sh"
source "$here/unmerged-root.sh"
export LC_ALL=C.UTF-8 PATH=/usr/sbin:/usr/bin:/sbin:/bin
unmerged_root "$root"

# The programs' folder as installed, the link at KDE 4's path, a recording
# kdesu at KF5's path and a hostile folder for PATH: all in this namespace
# only (a tmpfs over the root's /opt and /tmp, an overlay over its /usr).
mount -t tmpfs -o mode=755 befta-opt "$root/opt" && mount -t tmpfs -o mode=1777 befta-tmp "$root/tmp" || die "no tmpfs"
mkdir -p /tmp/usr/upper /tmp/usr/work
mount -t overlay befta-usr -o "lowerdir=$root/usr,upperdir=/tmp/usr/upper,workdir=/tmp/usr/work" "$root/usr" \
    || skip "no overlay can be mounted here"
mount --rbind /dev "$root/dev" && mount -t proc proc "$root/proc" || die "no /dev or /proc in the root"
install -D -m 755 "$programs/kdesu/kdesu" "$root/opt/befta/kdesu/kdesu"
install -m 644 "$programs/trustedtools.sh" "$programs/installhint.sh" "$root/opt/befta/"
mkdir -p "$root/usr/lib/kde4/libexec" "$root/usr/lib/x86_64-linux-gnu/libexec/kf5"
ln -s /opt/befta/kdesu/kdesu "$root/usr/lib/kde4/libexec/kdesu"
cat >"$root/usr/lib/x86_64-linux-gnu/libexec/kf5/kdesu" <<'STANDIN'
#!/bin/bash
printf '%s\n' "$#" "$1" "$2" "$3" >/tmp/kdesu-called
STANDIN
chmod 755 "$root/usr/lib/x86_64-linux-gnu/libexec/kf5/kdesu"
mkdir -m 777 "$root/tmp/hostile"
for name in stat readlink sh env kdesu; do
    printf '#!/bin/sh\ntouch /tmp/hostile-ran\n' >"$root/tmp/hostile/$name"
    chmod 755 "$root/tmp/hostile/$name"
done

text=$(cat "$here/../../rootschleuse/startscript-head.in"; printf "exec '/opt/befta/Befehlstafel'\nexit 0\n"; echo .)
text=${text%.}
for uid in 0 65534; do
    rm -f "$root/tmp/kdesu-called" "$root/tmp/hostile-ran" "$root/tmp/KDESU-PiSi-Skript.sh"
    printf '%s' "$text" >"$root/tmp/KDESU-PiSi-Skript.sh"
    chown "$uid" "$root/tmp/KDESU-PiSi-Skript.sh" && chmod 755 "$root/tmp/KDESU-PiSi-Skript.sh"
    status=0
    chroot --userspec="$uid:$uid" "$root" /usr/bin/env -i PATH=/tmp/hostile HOME=/tmp \
        /usr/lib/kde4/libexec/kdesu "sh /tmp/KDESU-PiSi-Skript.sh" >/tmp/out 2>&1 || status=$?
    [[ $status == 0 && -f $root/tmp/kdesu-called ]] \
        || fail "uid $uid: the adapter ended with $status and called no kdesu: $(cat /tmp/out)"
    mapfile -t called <"$root/tmp/kdesu-called" 2>/dev/null
    [[ ${called[0]-} == 3 && ${called[1]-} == --noignorebutton && ${called[2]-} == -c \
        && ${called[3]-} == *"printf '%b'"* && ${called[3]-} != *KDESU-PiSi-Skript.sh* ]] \
        || fail "uid $uid: kdesu was called with: ${called[*]-nothing}"
    [[ ! -e $root/tmp/hostile-ran ]] || fail "uid $uid: a program from PATH ran"
done
echo "unmerged-usr: $failures failed"
((failures == 0))
