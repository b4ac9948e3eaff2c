#!/bin/bash
# SPDX-FileCopyrightText: 2026 The Befehlstafel authors
# SPDX-License-Identifier: GPL-3.0-or-later
# The source tarball and the PiSi recipe that scripts/dist writes beside it:
# the recipe has pisi's form, names the tarball with its true checksum and
# the project's version, its actions use pisi's cmake helpers as intended,
# and its file list covers exactly what "cmake --install" installs.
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

"$source/scripts/dist" "$work/dist" >"$work/dist.log" 2>&1 \
    || { cat "$work/dist.log"; die "scripts/dist"; }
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

# pisi's form; the checked-in recipe differs from the written one only in
# the checksum.
out=$(xmllint --noout --relaxng "$here/pspec-subset.rng" "$recipe" 2>&1) \
    || fail "the recipe does not have pisi's form:" "$out"
diff=$(diff <(sed 's/sha1sum="[0-9a-f]*"/sha1sum=@/' "$recipe") \
            <(sed 's/sha1sum="@TARBALL_SHA1SUM@"/sha1sum=@/' "$source/packaging/pisi/pspec.xml"))
[[ -z $diff ]] || fail "the written recipe differs from packaging/pisi/pspec.xml beyond the checksum:" "$diff"

xpath() { xmllint --xpath "$1" "$recipe" 2>/dev/null; }
sha1=$(sha1sum "$tarball") && sha1=${sha1%% *}
[[ $(xpath 'string(/PISI/Source/Archive/@sha1sum)') == "$sha1" ]] \
    || fail "the Archive's sha1sum is not the tarball's ($sha1)"
archive=$(xpath 'string(/PISI/Source/Archive)')
[[ ${archive##*/} == "${tarball##*/}" ]] || fail "the Archive names '${archive##*/}', not ${tarball##*/}"
for check in "/PISI/Source/Name:befehlstafel" "/PISI/Source/License:GPLv3+" "/PISI/Source/IsA:app:gui" \
             "/PISI/Package/Name:befehlstafel" "/PISI/History/Update[1]/@release:1" \
             "/PISI/History/Update[1]/Version:$version"; do
    got=$(xpath "string(${check%%:*})")
    [[ $got == "${check#*:}" ]] || fail "${check%%:*} is '$got', not '${check#*:}'"
done
# Pisi Linux's names (its repository pisilinux/main): kdesu comes with
# kde-cli-tools, Qt's own texts with qt6-translations, the Wayland platform
# plugin with qt6-wayland; CMake needs libxcb's headers.
for dep in bash sudo konsole kde-cli-tools qt6-translations qt6-wayland; do
    [[ $(xpath "count(/PISI/Package/RuntimeDependencies/Dependency[.='$dep'])") == 1 ]] \
        || fail "the package does not depend on $dep"
done
for dep in cmake qt6-base-devel libxcb-devel; do
    [[ $(xpath "count(/PISI/Source/BuildDependencies/Dependency[.='$dep'])") == 1 ]] \
        || fail "the build does not depend on $dep"
done
# A component of Pisi Linux's, else pisi shows "Component: unknown".
[[ $(xpath 'string(/PISI/Source/PartOf)') == desktop.kde.admin ]] \
    || fail "the recipe is not PartOf desktop.kde.admin"
# The project has no address of its own yet: a placeholder stands only where
# pisi demands a value (the archive and the packager's email).
placeholders=$(xpath '//*[not(self::Archive or self::Email[parent::Packager])][contains(text(), "example.")]/text()
                      | //@*[contains(., "example.")]')
[[ -z $placeholders ]] || fail "placeholder addresses where the field can be left out:" "$placeholders"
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
get = types.ModuleType("pisi.actionsapi.get")
get.installDIR = lambda: "/PACKAGE-ROOT"
api.cmaketools, api.get, pisi.actionsapi = cmaketools, get, api
sys.modules.update({"pisi": pisi, "pisi.actionsapi": api,
                    "pisi.actionsapi.cmaketools": cmaketools, "pisi.actionsapi.get": get})
import actions
for step in ("setup", "build", "install"):
    getattr(actions, step)()
    print(step, calls)
    calls.clear()
PY
) || fail "actions.py fails against pisi's actions API:" "$out"
for option in -DBUILD_TESTING=OFF -DBEFTA_KDE4_KDESU_LINK=ON; do
    grep -q "^setup \[('cmaketools', 'configure', ('[^']*$option" <<<"$out" \
        || fail "setup does not configure with $option:" "$out"
done
grep -qx "build \[('cmaketools', 'make', (), {})\]" <<<"$out" || fail "build does not run cmaketools.make:" "$out"
grep -qxF "install [('cmaketools', 'rawInstall', ('DESTDIR=/PACKAGE-ROOT',), {})]" <<<"$out" \
    || grep -qxF "install [('cmaketools', 'install', (), {})]" <<<"$out" \
    || fail "install does not install into the package root:" "$out"

# The recipe's Files against what "cmake --install" puts below /usr, with the
# kdesu link as the actions configure it: every installed file lies in one of
# its paths, and every path holds a file.
DESTDIR=$work/root "$cmake" -DCMAKE_INSTALL_PREFIX=/usr -DBEFTA_KDESU_LINK=ON \
    -P "$build/cmake_install.cmake" >"$work/install.log" 2>&1 \
    || { cat "$work/install.log"; fail "cmake --install"; }
# The link leads to the adapter that the package itself installs.
adapter=$(cd "$work/root" && find . -path '*/befehlstafel/kdesu/kdesu' -type f -printf '/%P')
[[ -n $adapter && $(readlink "$work/root/usr/lib/kde4/libexec/kdesu") == "$adapter" ]] \
    || fail "the install puts no link to the kdesu adapter at KDE 4's kdesu path"
installed=$(cd "$work/root" && find . ! -type d -printf '/%P\n' | LC_ALL=C sort)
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

rm -rf "$work"
echo "packaging_pisi: $failures failed"
((failures == 0))
