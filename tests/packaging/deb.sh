#!/bin/bash
# SPDX-FileCopyrightText: 2026 The Befehlstafel authors
# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian package as a user gets it: scripts/deb builds it from the source
# tarball (lintian must pass), it is unpacked into a throwaway root with
# dpkg-deb -x, and there it must hold what "cmake --install" installed, the
# control fields the package promises and, through its maintainer scripts
# run against that root, the alternative for kdesu's KDE 4 path, which never
# replaces or removes a file or link that is not its own. Then the unpacked Befehlstafel starts through its
# launcher under Xvfb and one click runs a command through the packaged
# konsole adapter. The machine's package database is never touched.
#
#   deb.sh SOURCE_DIR OUTPUT_DIR
source "${BASH_SOURCE[0]%/*}/../system/lib.sh"
source "${BASH_SOURCE[0]%/*}/../system/befehlstafel-layout.sh"
source_dir=$1 out=$2

for tool in dpkg-buildpackage:dpkg-dev dh:debhelper lintian:lintian git:git; do
    command -v "${tool%%:*}" >/dev/null \
        || { echo "skipped: ${tool%%:*} is missing (Debian package ${tool#*:})"; exit 77; }
done
git -C "$source_dir" rev-parse --verify -q HEAD >/dev/null \
    || { echo "skipped: the source is no git checkout, so scripts/dist cannot run"; exit 77; }
sandbox "$@"

# --- Build ---------------------------------------------------------------------
# The private /tmp is small, so the compiler and lintian get a tmpfs of their
# own. Not a folder in the build tree: a quote in its path hides the multiarch
# folder from CMake's compiler check, and with it Qt.
rm -rf "$out" && mkdir -p /tmp/build-tmp
mount -t tmpfs -o size=2g befta-build-tmp /tmp/build-tmp
TMPDIR=/tmp/build-tmp PATH=/usr/sbin:/usr/bin:/sbin:/bin "$source_dir/scripts/deb" "$out" >"$out.log" 2>&1 \
    || die "scripts/deb failed; the end of $out.log:"$'\n'"$(tail -n 40 "$out.log")"
umount /tmp/build-tmp
debs=("$out"/befehlstafel_*.deb)
deb=${debs[0]}
[[ ${#debs[@]} == 1 && -f $deb ]] || die "expected one befehlstafel_*.deb in $out: ${debs[*]}"
tree=$(echo "$out"/befehlstafel-*/)
tree=${tree%/}

root=/tmp/root
dpkg-deb -x "$deb" "$root"
dpkg-deb -e "$deb" /tmp/control

# --- Files ---------------------------------------------------------------------
# Everything "cmake --install" put into the package tree (its install
# manifest), man pages compressed, plus Debian's own files and the upstream changelog; nothing else.
manifests=("$tree"/obj-*/install_manifest.txt)
[[ -f ${manifests[0]} ]] || die "the package build left no install manifest"
# (The manifest's last line has no line end.)
expected=$( ({ cat "${manifests[0]}"; echo; } | grep -v '^$' \
                 | sed -e "s|^$tree/debian/befehlstafel||" -e 's|^\(/usr/share/man/.*\)$|\1.gz|'
             printf '%s\n' /usr/share/doc/befehlstafel/changelog.Debian.gz \
                 /usr/share/doc/befehlstafel/changelog.gz \
                 /usr/share/doc/befehlstafel/copyright /usr/share/lintian/overrides/befehlstafel) \
           | LC_ALL=C sort)
got=$(cd "$root" && find . ! -type d -printf '/%P\n' | LC_ALL=C sort)
[[ $got == "$expected" ]] || die "the package's files differ from the install manifest:"$'\n'"$(diff <(echo "$expected") <(echo "$got"))"

# What the package must ship, by kind.
programs=/usr/libexec/befehlstafel
executables=(/usr/bin/befehlstafel /usr/bin/rootschleuse "$programs/Befehlstafel" "$programs/Rootschleuse"
    "$programs/terminal/konsole")
adapter=$programs/kdesu/kdesu
executables+=("$adapter")
for f in "${executables[@]}"; do
    [[ -f $root$f && -x $root$f ]] || die "$f is not an executable file in the package"
done
shopt -s nullglob
for kind in 'usr/share/applications/*.desktop 2' 'usr/share/icons/hicolor/*/apps/*.png 2' \
            'usr/share/metainfo/*.metainfo.xml 1' 'usr/share/man/man1/*.1.gz 2'; do
    read -r pattern count <<<"$kind"
    # shellcheck disable=SC2206 # the pattern is a glob by intent
    files=("$root"/$pattern)
    [[ ${#files[@]} == "$count" ]] || die "expected $count files /$pattern, found ${#files[@]}"
done
shopt -u nullglob
[[ -d $root/usr/lib/kde4/libexec ]] || die "the package lacks the folder of kdesu's KDE 4 path"

field() { dpkg-deb -f "$deb" "$1"; }
depends=$(field Depends)
for dep in 'bash (>= ' 'sudo' 'konsole | xterm | x-terminal-emulator' 'libqt6widgets6'; do
    [[ ", $depends," == *", $dep"* ]] || die "Depends lacks '$dep': $depends"
done
[[ $(field Recommends) == 'kde-cli-tools | pkexec, qt6-wayland, qt6-translations-l10n, dbus-daemon' ]] ||
    die "Recommends is '$(field Recommends)'"

# --- kdesu at its KDE 4 path -----------------------------------------------------
link=/usr/lib/kde4/libexec/kdesu
# maintainer ROOT SCRIPT ARG...: runs a maintainer script of the package as
# dpkg would, with update-alternatives working below ROOT (DPKG_ROOT).
maintainer() {
    local dir=$1 script=$2
    shift 2
    [[ -f /tmp/control/$script ]] || return 0
    mkdir -p "$dir/var/lib/dpkg/alternatives" "$dir/etc/alternatives" "$dir/var/log"
    DPKG_ROOT=$dir DPKG_MAINTSCRIPT_PACKAGE=befehlstafel DPKG_MAINTSCRIPT_NAME=$script \
        sh -e "/tmp/control/$script" "$@" >>/tmp/maintainer.log 2>&1 \
        || die "$script $* failed:"$'\n'"$(cat /tmp/maintainer.log)"
}
# Each case in a copy of the unpacked package: what lies at the path first,
# and what must lie there after postinst and after prerm remove ("ours": the
# alternative's link, leading to the adapter; "none": nothing). Only a free
# path gets the alternative; everything else stays, on installing and on
# removing, with a note at install time. "later": the administrator puts a
# link of their own in place of the alternative's after the install.
kdesu_case() {
    local name=$1 plant=$2 after_install=$3 after_remove=$4 dir=/tmp/case before
    rm -rf "$dir" /tmp/maintainer.log
    cp -a "$root" "$dir"
    case $plant in
    file) printf '#!/bin/sh\necho a real kdesu\n' >"$dir$link" && chmod 755 "$dir$link" ;;
    free | later) ;;
    *) ln -s "$plant" "$dir$link" ;;
    esac
    entry() { { stat -c '%F %i' "$dir$link" && cat "$dir$link"; readlink "$dir$link"; } 2>/dev/null || true; }
    expect() {
        case $1 in
        ours)
            first=$(readlink "$dir$link") && second=$(readlink "$dir$first") \
                || die "$name: no link at $link"
            [[ $first == /etc/alternatives/* && $second == "$adapter" ]] \
                || die "$name: $link leads to $first and $second, not to $adapter" ;;
        none) [[ ! -e $dir$link && ! -L $dir$link ]] || die "$name: prerm remove left $link" ;;
        kept) [[ $(entry) == "$before" ]] || die "$name: $link changed from '$before' to '$(entry)'" ;;
        esac
    }
    before=$(entry)
    maintainer "$dir" postinst configure
    if [[ $plant != free && $plant != later ]]; then
        grep -q "befehlstafel: $link is left as it is" /tmp/maintainer.log \
            || die "$name: postinst did not say that it left $link"
    fi
    if [[ $plant == later ]]; then
        rm "$dir$link" && ln -s /usr/local/libexec/befehlstafel/kdesu/kdesu "$dir$link"
        before=$(entry)
    fi
    expect "$after_install"
    maintainer "$dir" prerm remove
    expect "$after_remove"
}
kdesu_case "free path" free ours none
kdesu_case "a real kdesu" file kept kept
kdesu_case "the README's manual link" /usr/local/libexec/befehlstafel/kdesu/kdesu kept kept
kdesu_case "a link to kdesu itself" /usr/lib/x86_64-linux-gnu/libexec/kf6/kdesu kept kept
kdesu_case "a dangling link" /nonexistent kept kept
kdesu_case "the administrator's link after the install" later kept kept
# prerm sets the administrator's link aside under a name of its own: where
# that name is taken (a folder, say), it refuses, and both stay as they were.
rm -rf /tmp/case /tmp/maintainer.log
cp -a "$root" /tmp/case
maintainer /tmp/case postinst configure
rm "/tmp/case$link" && ln -s /usr/local/libexec/befehlstafel/kdesu/kdesu "/tmp/case$link"
mkdir "/tmp/case$link.befehlstafel-kept"
DPKG_ROOT=/tmp/case sh -e /tmp/control/prerm remove >>/tmp/maintainer.log 2>&1 \
    && die "prerm went on with the set-aside name taken"
[[ $(readlink "/tmp/case$link") == /usr/local/libexec/befehlstafel/kdesu/kdesu && -d /tmp/case$link.befehlstafel-kept ]] \
    || die "prerm changed $link or the set-aside folder: $(ls -la "/tmp/case${link%/*}")"
[[ -z $(ls -A "/tmp/case$link.befehlstafel-kept") ]] || die "prerm moved something into the set-aside folder"
grep -q "befehlstafel-kept exists" /tmp/maintainer.log || die "prerm did not say why it refused"
rm -rf /tmp/case

# --- Start -----------------------------------------------------------------------
# The package's /usr/libexec shows at its place, over the machine's (a
# read-only overlay in this namespace only), so that the launcher finds the
# program where it was installed.
mount -t overlay befta-libexec -o "lowerdir=$root/usr/libexec:/usr/libexec" /usr/libexec

# A terminal that records its call and runs the script of a window call,
# which through the adapter comes with --separate and a working folder.
mkdir -p /mnt/terminals
cat >/mnt/terminals/konsole <<STANDIN
#!/bin/bash
source "$STANDIN_DIR/record.sh"
record konsole "\$@"
[[ \${1-} == --separate && \${2-} == --noclose && \${3-} == -p && \${5-} == --workdir && \${7-} == -e && \$# -ge 8 ]] || exit 0
shift 7
"\$@" </dev/null >>"\$BEFTA_LOG/terminal.out" 2>&1
STANDIN
chmod 755 /mnt/terminals/konsole
rm "$STANDIN_DIR/konsole"

start_x
export PATH="/mnt/terminals:$STANDIN_DIR:/usr/bin:/bin" LANG=C.UTF-8
unset LC_ALL LC_MESSAGES
start_as_user "$root/usr/bin/befehlstafel"
app=$BEFTA_STARTED
win=$(wait_window '^Befehlstafel \(Befta V\. 1\.4\)$')
cmp -s "/proc/$app/exe" "$root$programs/Befehlstafel" || die "the running program is not the package's Befehlstafel"
script_mode() { [[ $(stat -c %a /tmp/PiSi-Skript.sh 2>/dev/null) == 755 ]]; }
wait_until 30 script_mode || die "/tmp/PiSi-Skript.sh did not become executable"
click_control "$win" BitBtnLI
wait_record pisi li
expect_log konsole "$(argv_line --separate --noclose -p 'LocalTabTitleFormat=Befehlstafel : %n' --workdir PRIVATE -e /tmp/./PiSi-Skript.sh 0 li)"
close_window "$win"
expect_ended "$app" Befehlstafel
echo "packaging_deb: all checks passed"
