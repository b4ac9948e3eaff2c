#!/bin/bash
# SPDX-FileCopyrightText: 2026 The Befehlstafel authors
# SPDX-License-Identifier: GPL-3.0-or-later
# "cmake --install" of the build tree, twice: as a package build would do it
# (DESTDIR, prefix /usr), and straight into a prefix whose name holds a blank,
# a quote and a hyphen, where the launchers are run with stand-in programs.
#
#   install.sh CMAKE BUILD_DIR SOURCE_DIR
#
# Everything goes into a fresh temporary folder; nothing is written elsewhere.
set -uo pipefail
cmake=$1 build=$2 source=$3
id=befta.befehlstafel.Befehlstafel

for tool in desktop-file-validate:desktop-file-utils appstreamcli:appstream \
            man:man-db lexgrog:man-db groff:groff-base col:bsdextrautils; do
    command -v "${tool%%:*}" >/dev/null \
        || { echo "${tool%%:*} is missing (Debian package ${tool#*:})"; exit 1; }
done

work=$(mktemp -d "${TMPDIR:-/tmp}/befta-install.XXXXXX") || exit 1
trap 'rm -rf "$work"' EXIT
source "${BASH_SOURCE[0]%/*}/../support/failures.sh"

# install_tree PREFIX [DESTDIR]
install_tree() {
    DESTDIR=${2-} "$cmake" --install "$build" --prefix "$1" >"$work/install.log" 2>&1 \
        || { cat "$work/install.log"; die "cmake --install --prefix $1"; }
}

# --- The package build --------------------------------------------------------
dest=$work/dest
install_tree /usr "$dest"
root=$dest/usr

expected="bin/befehlstafel
bin/rootschleuse
libexec/befehlstafel/Befehlstafel
libexec/befehlstafel/Rootschleuse
libexec/befehlstafel/installhint.sh
libexec/befehlstafel/kdesu/kdesu
libexec/befehlstafel/notice
libexec/befehlstafel/terminal/konsole
libexec/befehlstafel/trustedtools.sh
share/applications/befta.befehlstafel.Befehlstafel.desktop
share/applications/befta.befehlstafel.Rootschleuse.desktop
share/icons/hicolor/128x128/apps/$id.png
share/icons/hicolor/32x32/apps/$id.png
share/man/man1/befehlstafel.1
share/man/man1/rootschleuse.1
share/metainfo/$id.metainfo.xml"
got=$(cd "$dest" && find . ! -type d -printf '%P\n' | LC_ALL=C sort)
[[ $got == "$(sed 's|^|usr/|' <<<"$expected" | LC_ALL=C sort)" ]] \
    || fail "installed files differ from the expected list:" \
            "$(diff <(sed 's|^|usr/|' <<<"$expected" | LC_ALL=C sort) - <<<"$got")"
for f in bin/befehlstafel bin/rootschleuse libexec/befehlstafel/Befehlstafel \
         libexec/befehlstafel/Rootschleuse libexec/befehlstafel/notice libexec/befehlstafel/terminal/konsole \
         libexec/befehlstafel/kdesu/kdesu; do
    [[ -f $root/$f && -x $root/$f ]] || fail "$f is not an executable file"
done

# Without the option and the link at KDE 4's path, a note says how to link
# the adapter.
grep -qxF "    ln -sf '/usr/libexec/befehlstafel/kdesu/kdesu' /usr/lib/kde4/libexec/kdesu" "$work/install.log" \
    || fail "no note on linking the kdesu adapter:" "$(grep -v '^-- ' "$work/install.log")"

# The link step itself, as BEFTA_KDE4_KDESU_LINK runs it: below DESTDIR,
# naming the adapter's final path, only where the path is free; a file or a
# link of the administrator's stays, with a note. After that no note.
# kde4_link DESTDIR PREFIX LINK [BY_PACKAGE]
kde4_link() {
    DESTDIR=$1 "$cmake" -DCMAKE_INSTALL_PREFIX="$2" -DBEFTA_KDESU_ADAPTER=libexec/befehlstafel/kdesu/kdesu \
        -DBEFTA_KDESU_LINK="$3" -DBEFTA_KDESU_BY_PACKAGE="${4-OFF}" -P "$source/adapters/kdesu/kde4-link.cmake" 2>&1
}
links=$work/links
kdesu4=$links/usr/lib/kde4/libexec/kdesu
mkdir -p "${kdesu4%/*}"
for planted in /usr/lib/x86_64-linux-gnu/libexec/kf5/kdesu /usr/local/libexec/befehlstafel/kdesu/kdesu \
    /nonexistent file; do
    rm -f "$kdesu4"
    if [[ $planted == file ]]; then echo 'a real kdesu' >"$kdesu4"; else ln -s "$planted" "$kdesu4"; fi
    before=$(stat -c '%F %i' "$kdesu4"; readlink "$kdesu4" || cat "$kdesu4")
    out=$(kde4_link "$links" "/opt/o'dd" ON)
    [[ $(stat -c '%F %i' "$kdesu4"; readlink "$kdesu4" || cat "$kdesu4") == "$before" ]] \
        || fail "the install replaced $planted at KDE 4's path"
    [[ $out == *"is left as it is"*"ln -sf '/opt/o'\''dd/libexec/befehlstafel/kdesu/kdesu'"* ]] \
        || fail "no note that $planted was left:" "$out"
done
rm -r "${links:?}/usr"
kde4_link "$links" /usr ON >/dev/null
[[ $(readlink "$links/usr/lib/kde4/libexec/kdesu") == /usr/libexec/befehlstafel/kdesu/kdesu ]] \
    || fail "no link made where KDE 4's folder was missing"
out=$(kde4_link "$links" /usr ON)
[[ $out != *Note* ]] || fail "a note although the link is in place:" "$out"
out=$(kde4_link "$links" /usr OFF)
[[ -z $out ]] || fail "a note although the link is in place:" "$out"
out=$(kde4_link "$links" "/opt/o'dd" OFF)
[[ $out == *"ln -sf '/opt/o'\''dd/libexec/befehlstafel/kdesu/kdesu' /usr/lib/kde4/libexec/kdesu"* ]] \
    || fail "no note for a link to another adapter:" "$out"
# A package that provides KDE 4's path itself (as an alternative) gets
# neither a link nor a note.
out=$(kde4_link "$work/by-package" /usr OFF ON)
[[ -z $out && ! -e $work/by-package ]] || fail "a note or a link although the package provides the path:" "$out"

# Installed files name final paths only; text files name no build or source
# folder and keep no unconfigured @NAME@.
leaks=$(grep -rlF -- "$dest" "$dest")
[[ -z $leaks ]] || fail "files naming DESTDIR:" "$leaks"
leaks=$(grep -rlIF -e "$build" -e "$source" "$dest")
[[ -z $leaks ]] || fail "text files naming the build or source folder:" "$leaks"
leaks=$(grep -rlIE '@[A-Za-z_]+@' "$dest")
[[ -z $leaks ]] || fail "files with unconfigured placeholders:" "$leaks"

# Menu entries: valid, each starting a launcher by name and showing the icon.
for entry in "$root"/share/applications/*.desktop; do
    name=${entry##*/}
    out=$(desktop-file-validate --no-hints "$entry" 2>&1) && [[ -z $out ]] \
        || fail "desktop-file-validate $name:" "$out"
    exec_word=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$entry")
    [[ $exec_word != */* && -x $root/bin/$exec_word ]] \
        || fail "$name starts '$exec_word', not a launcher in bin/"
    icon=$(sed -n 's/^Icon=//p' "$entry")
    for size in 32 128; do
        png=$root/share/icons/hicolor/${size}x${size}/apps/$icon.png
        read -r magic w1 w2 w3 w4 h1 h2 h3 h4 < <(od -An -tu1 -j12 -N12 "$png" 2>/dev/null \
            | tr -s ' \n' ' ' | awk '{print $1$2$3$4, $5, $6, $7, $8, $9, $10, $11, $12}')
        (( magic == 73726882 && (w1 << 24 | w2 << 16 | w3 << 8 | w4) == size \
           && (h1 << 24 | h2 << 16 | h3 << 8 | h4) == size )) 2>/dev/null \
            || fail "$name: icon '$icon' has no ${size}x${size} PNG in hicolor"
    done
done

# AppStream: valid, and every launchable is an installed menu entry.
metainfo=$root/share/metainfo/$id.metainfo.xml
# validate_metainfo FILE [OPTION...]: valid, and not one warning or error,
# even pedantic. Built without addresses, the metainfo has no home page to
# name; AppStream 1.0 warns of that, and then fails, but nothing else may.
validate_metainfo() {
    local file=$1 out status=0 problems
    shift
    out=$(appstreamcli validate --pedantic "$@" "$file" 2>&1) || status=$?
    problems=$(grep '^[WE]:' <<<"$out") || true
    if ! grep -q '<url type="homepage">' "$file"; then
        problems=$(grep -v ': url-homepage-missing$' <<<"$problems") || true
        [[ $status == 0 || $out == *': url-homepage-missing'* ]] || fail "appstreamcli validate $*:" "$out"
    else
        [[ $status == 0 ]] || fail "appstreamcli validate $*:" "$out"
    fi
    [[ -z $problems ]] || fail "appstreamcli validate $* warns:" "$out"
}
validate_metainfo "$metainfo" --no-net
# Built without addresses it names none, so it also validates with the
# network checks (which need no network then).
if grep -Eq '^BEFTA_(SCREENSHOT_BASE|HOMEPAGE)_URL:[A-Z]*=.' "$build/CMakeCache.txt"; then
    echo "note: this build names addresses in its metainfo; not validated with the network"
else
    ! grep -q '://' "$metainfo" || fail "the metainfo names addresses that nobody set:" "$(grep '://' "$metainfo")"
    validate_metainfo "$metainfo"
fi
grep -q '<release version="[0-9.]*" date="[0-9-]*"' "$metainfo" || fail "the metainfo names no release"
# With the addresses set, the screenshots and the home page are linked from there.
configured=$work/configured
"$cmake" -S "$source" -B "$configured" -G Ninja -DBUILD_TESTING=OFF \
    -DBEFTA_SCREENSHOT_BASE_URL='https://befta.invalid/shots/' -DBEFTA_HOMEPAGE_URL='https://befta.invalid/?a&b' \
    >"$work/configure.log" 2>&1 || fail "cmake with the addresses set:" "$(cat "$work/configure.log")"
linked=$configured/desktop/$id.metainfo.xml
validate_metainfo "$linked" --no-net
got=$(grep -o 'https://[^<]*' "$linked")
[[ $got == "https://befta.invalid/?a&amp;b
https://befta.invalid/shots/befehlstafel-en.png
https://befta.invalid/shots/befehlstafel-de.png
https://befta.invalid/shots/befehlstafel-nl.png
https://befta.invalid/shots/help.png" ]] || fail "the metainfo links other addresses:" "$got"
grep -q "<id>$id</id>" "$metainfo" || fail "the metainfo's component id is not $id"
launchables=$(sed -n 's|.*<launchable type="desktop-id">\(.*\)</launchable>.*|\1|p' "$metainfo")
[[ $launchables == "$(cd "$root/share/applications" && ls)" ]] \
    || fail "launchables differ from the menu entries:" "$launchables"

# Man pages: no groff warnings, a NAME line that apropos can read, and the
# folders named as installed.
for page in befehlstafel rootschleuse; do
    file=$root/share/man/man1/$page.1
    out=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings=w -l "$file" 2>&1 >/dev/null)
    [[ $? == 0 && -z $out ]] || fail "man -l $page.1:" "$out"
    lexgrog "$file" | grep -q ": \"$page - " || fail "$page.1 has no whatis line"
done
# The package field goes by the caption a person sees, in each language.
page=$(LC_ALL=C.UTF-8 MANWIDTH=200 man -l "$root/share/man/man1/befehlstafel.1" 2>/dev/null | col -b | tr -s ' \t\n' '   ')
grep -q 'in the field PaketName: (Package-Name: in English, Pakketnaam: in Dutch)' <<<"$page" ||
    fail "befehlstafel.1 does not name the field by its captions"

# --- Launchers, in a prefix with shell and roff characters ---------------------
prefix="$work/befta o'dd-prefix"
install_tree "$prefix"
programs=$prefix/libexec/befehlstafel
adapter=$programs/terminal

# Stand-ins for the programs record what they were started with.
for program in Befehlstafel Rootschleuse; do
    cat >"$programs/$program" <<'STANDIN'
#!/bin/sh
{
    printf 'program %s\n' "$0"
    printf 'pid %s\n' "$$"
    printf 'PATH %s\n' "$PATH"
    printf 'args'
    printf ' [%s]' "$@"
    echo
} >"$RECORD"
STANDIN
done

# check NAME LAUNCHER PROGRAM PATH ARGS...: the launcher starts the program
# with the arguments as they are and PATH unchanged (the program itself puts
# the adapter first on it).
check() {
    local name=$1 launcher=$prefix/bin/$2 program=$3 path=$4 pid want
    shift 4
    rm -f "$work/record"
    RECORD=$work/record PATH=$path "$launcher" "$@" &
    pid=$!
    wait "$pid" || { fail "$name: the launcher failed"; return; }
    want="program $programs/$program
pid $pid
PATH $path
args$(printf ' [%s]' "$@")"
    [[ $(cat "$work/record" 2>/dev/null) == "$want" ]] \
        || fail "$name: the program saw" "$(cat "$work/record" 2>/dev/null)" "expected" "$want"
}
check "befehlstafel" befehlstafel Befehlstafel "$work/bin:/usr/bin:/bin" \
    mc 'two words' '' '*' '$HOME' "it's"
check "rootschleuse" rootschleuse Rootschleuse "/usr/bin:/bin"
check "empty PATH" befehlstafel Befehlstafel "" -platform offscreen

for page in befehlstafel rootschleuse; do
    text=$(LC_ALL=C.UTF-8 MANWIDTH=250 man -l "$prefix/share/man/man1/$page.1" 2>&1 | col -b)
    grep -qF "$adapter/konsole" <<<"$text" \
        || fail "$page.1 does not name the adapter at $adapter/konsole"
done

echo "system_install: $failures failed"
((failures == 0))
