#!/bin/bash
# SPDX-FileCopyrightText: 2026 The Befehlstafel authors
# SPDX-License-Identifier: GPL-3.0-or-later
# The source tarball and the PiSi recipe that scripts/dist writes beside it:
# the recipe has pisi's form, names the tarball with its true checksum and
# the project's version, the home page and the packager that it was given
# and never an example host, its actions use pisi's helpers as intended,
# its file list covers exactly what they install, its translations speak
# Turkish, German and Dutch, and its COMAR script links the kdesu adapter at
# KDE 4's path only where that is free. Without a home page or a real email
# scripts/dist writes no recipe and says so.
#
#   pisi.sh CMAKE BUILD_DIR SOURCE_DIR
#
# pisi itself does not run on Debian; a recording stand-in of its actions
# API stands in for it. Runs in a private /tmp (tests/private-tmp).
set -uo pipefail
cmake=$1 build=$2 source=$3
here=$(cd "${BASH_SOURCE[0]%/*}" && pwd)
[[ ${BEFTA_PRIVATE_TMP_DONE-} == 1 ]] \
    || BEFTA_PRIVATE_TMP_DONE=1 exec "$here/../private-tmp" /bin/bash "$0" "$@"

for tool in git xmllint python3; do
    command -v "$tool" >/dev/null || { echo "skipped: $tool is missing"; exit 77; }
done
git -C "$source" rev-parse --verify -q HEAD >/dev/null \
    || { echo "skipped: the source is no git checkout, so scripts/dist cannot run"; exit 77; }
export LC_ALL=C.UTF-8 PATH=/usr/bin:/bin

work=$(mktemp -d /tmp/befta-pisi.XXXXXX) || exit 1
source "${BASH_SOURCE[0]%/*}/../support/failures.sh"

# Without a home page, and with an example email: the tarball, no recipe,
# and what is missing said.
GIT_CONFIG_GLOBAL=/dev/null GIT_CONFIG_NOSYSTEM=1 "$source/scripts/dist" --email someone@example.org \
    "$work/bare" >"$work/bare.log" 2>&1 || { cat "$work/bare.log"; die "scripts/dist without a home page"; }
[[ ! -e $work/bare/pisi/pspec.xml ]] || fail "scripts/dist wrote a recipe without a home page"
for part in "--homepage URL" "--email ADDRESS" "no PiSi recipe written"; do
    grep -qF -- "$part" "$work/bare.log" || fail "scripts/dist does not say '$part':" "$(cat "$work/bare.log")"
done
ls "$work/bare"/befehlstafel-*.tar.gz >/dev/null 2>&1 || fail "scripts/dist made no tarball without a home page"

homepage=https://befehlstafel.home.arpa packager="Paket & Co" email=packager@befehlstafel.home.arpa
"$source/scripts/dist" --homepage "$homepage" --packager "$packager" --email "$email" "$work/dist" \
    >"$work/dist.log" 2>&1 || { cat "$work/dist.log"; die "scripts/dist"; }
version=$(sed -n 's/^project(Befehlstafel VERSION \([0-9.]*\) .*/\1/p' "$source/CMakeLists.txt")
tarball=$work/dist/befehlstafel-$version.tar.gz
recipe=$work/dist/pisi/pspec.xml
[[ -f $tarball && -f $recipe ]] || { ls -R "$work/dist"; die "scripts/dist made no tarball or recipe"; }

# The tarball holds the tree under one folder named after the release.
listing=$(tar -tzf "$tarball") || fail "the tarball cannot be read"
outside=$(grep -v "^befehlstafel-$version/" <<<"$listing")
[[ -z $outside ]] || fail "tarball entries outside befehlstafel-$version/:" "$outside"
for f in CMakeLists.txt LICENSES/GPL-3.0-or-later.txt packaging/pisi/pspec.xml packaging/debian/control; do
    grep -qxF "befehlstafel-$version/$f" <<<"$listing" || fail "the tarball lacks $f"
done

# pisi's form, and its own schema where this machine has it (pisi's source
# holds pisi-spec.rng; its licence keeps it out of this tree). The checked-in
# recipe differs from the written one only in the placeholders.
out=$(xmllint --noout --relaxng "$here/pspec-subset.rng" "$recipe" 2>&1) \
    || fail "the recipe does not have pisi's form:" "$out"
[[ $(sed -n 2p "$recipe") == '<!DOCTYPE PISI SYSTEM "http://www.pisilinux.org/projeler/pisi/pisi-spec.dtd">' ]] \
    || fail "the recipe's second line is no DOCTYPE PISI: $(sed -n 2p "$recipe")"
schema=${BEFTA_PISI_SPEC_RNG:-}
[[ -n $schema ]] || for schema in /usr/share/pisi/pisi-spec.rng /usr/lib/pisi/pisi-spec.rng ''; do [[ -f $schema ]] && break; done
if [[ -n $schema && -f $schema ]]; then
    out=$(xmllint --noout --relaxng "$schema" "$recipe" 2>&1) || fail "the recipe does not pass $schema:" "$out"
else
    echo "SKIP pisi's own schema: no pisi-spec.rng here (set BEFTA_PISI_SPEC_RNG to pisi's copy)"
fi
diff=$(diff <(sed 's/sha1sum="[0-9a-f]*"/sha1sum=@/' "$recipe") \
            <(sed -e 's/sha1sum="@TARBALL_SHA1SUM@"/sha1sum=@/' -e "s|@HOMEPAGE@|$homepage|" \
                  -e "s|@ARCHIVE_URL@|$homepage/releases/befehlstafel-$version.tar.gz|" \
                  -e "s|@PACKAGER_NAME@|Paket \&amp; Co|g" -e "s|@PACKAGER_EMAIL@|$email|g" \
                  "$source/packaging/pisi/pspec.xml"))
[[ -z $diff ]] || fail "the written recipe differs from packaging/pisi/pspec.xml beyond the placeholders:" "$diff"

xpath() { xmllint --xpath "$1" "$recipe" 2>/dev/null; }
sha1=$(sha1sum "$tarball") && sha1=${sha1%% *}
[[ $(xpath 'string(/PISI/Source/Archive/@sha1sum)') == "$sha1" ]] \
    || fail "the Archive's sha1sum is not the tarball's ($sha1)"
archive=$(xpath 'string(/PISI/Source/Archive)')
[[ ${archive##*/} == "${tarball##*/}" ]] || fail "the Archive names '${archive##*/}', not ${tarball##*/}"
for check in "/PISI/Source/Name:befehlstafel" "/PISI/Source/License:GPLv3+" "/PISI/Source/IsA:app:gui" \
             "/PISI/Package/Name:befehlstafel" "/PISI/History/Update[1]/@release:1" \
             "/PISI/History/Update[1]/Version:$version" "/PISI/Source/Homepage:$homepage" \
             "/PISI/Source/Packager/Email:$email" "/PISI/History/Update[1]/Email:$email" \
             "/PISI/History/Update[1]/Name:$packager"; do
    got=$(xpath "string(${check%%:*})")
    [[ $got == "${check#*:}" ]] || fail "${check%%:*} is '$got', not '${check#*:}'"
done
# Pisi Linux's names (its repository pisilinux/main): kdesu comes with
# kde-cli-tools, Qt's own texts with qt6-translations, the Wayland platform
# plugin with qt6-wayland; the programs are linked with libgcc's, libxcb's
# and Qt's libraries; CMake needs libxcb's headers. bash is in system.base,
# which every system has and no recipe names.
for dep in sudo konsole kde-cli-tools qt6-translations qt6-wayland libgcc libxcb qt6-base; do
    [[ $(xpath "count(/PISI/Package/RuntimeDependencies/Dependency[.='$dep'])") == 1 ]] \
        || fail "the package does not depend on $dep"
done
[[ $(xpath "count(/PISI/Package/RuntimeDependencies/Dependency[.='bash'])") == 0 ]] \
    || fail "the package names bash, which system.base brings"
# What the programs are linked with, each of it in a package named above.
for program in "$build"/programs/Befehlstafel "$build"/programs/Rootschleuse; do
    needed=$(objdump -p "$program" 2>/dev/null | sed -n 's/^ *NEEDED *//p')
    while IFS= read -r library; do
        case $library in
        libQt6*) ;;
        libxcb.so*) ;;
        libstdc++.so* | libgcc_s.so*) ;;
        libc.so* | libm.so* | ld-linux*) ;;
        '') ;;
        *) fail "${program##*/} needs $library, which no runtime dependency names" ;;
        esac
    done <<<"$needed"
done
# Summary and Description in Turkish, German and Dutch.
translations=$work/dist/pisi/translations.xml
for lang in tr de nl; do
    for field in Summary Description; do
        [[ $(xmllint --xpath "count(/PISI/Source/${field}[@xml:lang='$lang'])" "$translations" 2>/dev/null) == 1 ]] \
            || fail "translations.xml has no $field in $lang"
    done
done
[[ $(xmllint --xpath 'string(/PISI/Source/Name)' "$translations" 2>/dev/null) == befehlstafel ]] \
    || fail "translations.xml names another package"
for dep in cmake qt6-base-devel libxcb-devel; do
    [[ $(xpath "count(/PISI/Source/BuildDependencies/Dependency[.='$dep'])") == 1 ]] \
        || fail "the build does not depend on $dep"
done
# A component of Pisi Linux's, else pisi shows "Component: unknown".
[[ $(xpath 'string(/PISI/Source/PartOf)') == desktop.kde.admin ]] \
    || fail "the recipe is not PartOf desktop.kde.admin"
# No placeholder and no example host is left.
leftover=$(grep -n -e '@[A-Z_]*@' -e 'example\.' "$recipe")
[[ -z $leftover ]] || fail "placeholders or example hosts in the written recipe:" "$leftover"
# The Debian package is of the same release.
debian=$(sed -n '1s/^befehlstafel (\([^-)]*\).*/\1/p' "$source/packaging/debian/changelog")
[[ $debian == "$version" ]] || fail "debian/changelog is at $debian, the project at $version"

# actions.py: valid Python, and run against a recording stand-in of pisi's
# actions API, it configures without the tests and installs into the
# package root.
python3 -m py_compile "$work/dist/pisi/actions.py" 2>"$work/py.log" \
    || fail "actions.py does not compile:" "$(cat "$work/py.log")"
out=$(cd "$work/dist/pisi" && PYTHONDONTWRITEBYTECODE=1 python3 - <<'PY' 2>&1
import sys, types
calls = []
def recorder(module, name):
    return lambda *args, **kwargs: calls.append((module, name, args, kwargs))
pisi = types.ModuleType("pisi")
api = types.ModuleType("pisi.actionsapi")
cmaketools = types.ModuleType("pisi.actionsapi.cmaketools")
for name in ("configure", "make", "install", "rawInstall"):
    setattr(cmaketools, name, recorder("cmaketools", name))
pisitools = types.ModuleType("pisi.actionsapi.pisitools")
pisitools.dodoc = recorder("pisitools", "dodoc")
get = types.ModuleType("pisi.actionsapi.get")
get.installDIR = lambda: "/PACKAGE-ROOT"
api.cmaketools, api.get, api.pisitools, pisi.actionsapi = cmaketools, get, pisitools, api
sys.modules.update({"pisi": pisi, "pisi.actionsapi": api, "pisi.actionsapi.pisitools": pisitools,
                    "pisi.actionsapi.cmaketools": cmaketools, "pisi.actionsapi.get": get})
import actions
for step in ("setup", "build", "install"):
    getattr(actions, step)()
    print(step, calls)
    calls.clear()
PY
) || fail "actions.py fails against pisi's actions API:" "$out"
for option in -DBUILD_TESTING=OFF -DBEFTA_KDE4_KDESU_BY_PACKAGE=ON; do
    grep -q "^setup \[('cmaketools', 'configure', ('[^']*$option" <<<"$out" \
        || fail "setup does not configure with $option:" "$out"
done
grep -qx "build \[('cmaketools', 'make', (), {})\]" <<<"$out" || fail "build does not run cmaketools.make:" "$out"
grep -qF "install [('cmaketools', 'rawInstall', ('DESTDIR=/PACKAGE-ROOT',), {})" <<<"$out" \
    || fail "install does not install into the package root:" "$out"
# dodoc of the README, the changelog and the licence, each in the tarball.
for doc in README.md CHANGELOG.md LICENSES/GPL-3.0-or-later.txt; do
    grep -q "$doc" <<<"$(sed -n "s/^install .*'dodoc', (//p" <<<"$out")" || fail "install does not dodoc $doc:" "$out"
    grep -qxF "befehlstafel-$version/$doc" <<<"$listing" || fail "the tarball lacks $doc for dodoc"
done

# The recipe's Files against what "cmake --install" puts below /usr, as the
# actions configure it, with dodoc's files: every installed file lies in one
# of its paths, and every path holds a file. Nothing lies at KDE 4's kdesu
# path: that is COMAR's.
DESTDIR=$work/image "$cmake" -DCMAKE_INSTALL_PREFIX=/usr -DBEFTA_KDESU_BY_PACKAGE=ON \
    -P "$build/cmake_install.cmake" >"$work/install.log" 2>&1 \
    || { cat "$work/install.log"; fail "cmake --install"; }
[[ ! -e $work/image/usr/lib/kde4/libexec/kdesu && ! -L $work/image/usr/lib/kde4/libexec/kdesu ]] \
    || fail "the install puts something at KDE 4's kdesu path"
adapter=$(cd "$work/image" && find . -path '*/befehlstafel/kdesu/kdesu' -type f -printf '/%P')
mkdir -p "$work/image/usr/share/doc/befehlstafel" && touch "$work/image/usr/share/doc/befehlstafel/README.md"
installed=$(cd "$work/image" && find . ! -type d -printf '/%P\n' | LC_ALL=C sort)
mapfile -t paths < <(xpath '/PISI/Package/Files/Path/text()' | sed 's|/*$||')
uncovered=
while IFS= read -r file; do
    covered=0
    for path in "${paths[@]}"; do [[ $file == "$path" || $file == "$path"/* ]] && covered=1; done
    ((covered)) || uncovered+="$file"$'\n'
done <<<"$installed"
[[ -z $uncovered ]] || fail "installed files outside the recipe's Files:" "$uncovered"
for path in "${paths[@]}"; do
    [[ $'\n'$installed$'\n' == *$'\n'"$path"[/$'\n']* ]] || fail "the recipe's Files path $path holds no installed file"
done

# comar/package.py, by its own logic, below a root of its own: postInstall
# links the adapter only where the path is free or already its link, and
# preRemove takes the link away only while it is still its own. A KDE 4
# kdesu (kde-runtime's), or an administrator's link to kdesu, stays.
out=$(cd "$work/dist/pisi/comar" && ADAPTER="$adapter" ROOT="$work/comar" PYTHONDONTWRITEBYTECODE=1 python3 - <<'PY' 2>&1
import os, shutil
import package
root = os.environ["ROOT"]
package.ROOT = root
link = root + package.LINK
assert package.ADAPTER == os.environ["ADAPTER"], package.ADAPTER

def fresh(what):
    shutil.rmtree(root, ignore_errors=True)
    if what == "file":
        os.makedirs(os.path.dirname(link))
        open(link, "w").write("kde-runtime's kdesu")
    elif what == "other link":
        os.makedirs(os.path.dirname(link))
        os.symlink("/usr/lib/kf6/kdesu", link)
    elif what == "own link":
        os.makedirs(os.path.dirname(link))
        os.symlink(package.ADAPTER, link)

def state():
    if os.path.islink(link):
        return "link to " + os.readlink(link)
    if os.path.exists(link):
        return "file: " + open(link).read().strip()
    return "free"

own = "link to " + package.ADAPTER
rows = [
    ("free", "postInstall", own),
    ("own link", "postInstall", own),
    ("file", "postInstall", "file: kde-runtime's kdesu"),
    ("other link", "postInstall", "link to /usr/lib/kf6/kdesu"),
    ("own link", "preRemove", "free"),
    ("file", "preRemove", "file: kde-runtime's kdesu"),
    ("other link", "preRemove", "link to /usr/lib/kf6/kdesu"),
    ("free", "preRemove", "free"),
]
for before, step, after in rows:
    fresh(before)
    if step == "postInstall":
        package.postInstall("1.4.0", "1", "1.4.0", "1")
    else:
        package.preRemove()
    got = state()
    print("%s %s: %s%s" % (step, before, got, "" if got == after else " (expected %s) FAULT" % after))
PY
) || fail "comar/package.py fails:" "$out"
! grep -q FAULT <<<"$out" || fail "comar/package.py:" "$out"
grep -q "is left as it is" <<<"$out" || fail "postInstall does not say that it left the path:" "$out"

rm -rf "$work"
echo "packaging_pisi: $failures failed"
((failures == 0))
