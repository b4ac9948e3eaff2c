#!/bin/bash
# SPDX-FileCopyrightText: 2026 The Befehlstafel authors
# SPDX-License-Identifier: GPL-3.0-or-later
# The source tarball of scripts/dist, unpacked in an empty folder, builds
# with its tests and passes the unit tests: it lacks nothing that is only in
# a checkout.
#
#   tarball.sh SOURCE_DIR WORK_DIR
#
# WORK_DIR is emptied first; the tests run in a private /tmp.
set -uo pipefail
source_dir=$1 work=$2
here=$(cd "${BASH_SOURCE[0]%/*}" && pwd)
source "$here/../support/failures.sh"
[[ ${BEFTA_PRIVATE_TMP_DONE-} == 1 ]] \
    || BEFTA_PRIVATE_TMP_DONE=1 exec "$here/../private-tmp" /bin/bash "$0" "$@"

command -v git >/dev/null || { echo "skipped: git is missing"; exit 77; }
git -C "$source_dir" rev-parse --verify -q HEAD >/dev/null \
    || { echo "skipped: the source is no git checkout, so scripts/dist cannot run"; exit 77; }
# The private /tmp is small, so the compiler gets a tmpfs of its own. Not a
# folder in the build tree: a quote in its path hides the multiarch folder
# from CMake's compiler check, and with it Qt.
mkdir -p /tmp/build-tmp && mount -t tmpfs -o size=2g befta-build-tmp /tmp/build-tmp || exit 1
export LC_ALL=C.UTF-8 PATH=/usr/bin:/bin HOME=/tmp TMPDIR=/tmp/build-tmp

rm -rf "$work" && mkdir -p "$work/empty" || exit 1
tarball=$("$source_dir/scripts/dist" "$work/dist") || die "scripts/dist"
tarball=${tarball%%$'\n'*} # the first line names it
tar -xzf "$tarball" -C "$work/empty" || die "the tarball does not unpack"
unpacked=$work/empty/$(basename "$tarball" .tar.gz)
[[ -f $unpacked/CMakeLists.txt ]] || die "the tarball has no $(basename "$unpacked")/CMakeLists.txt"

cmake -S "$unpacked" -B "$work/build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=ON \
    >"$work/configure.log" 2>&1 || { cat "$work/configure.log"; die "configuring the unpacked tarball"; }
cmake --build "$work/build" -j"$(nproc)" >"$work/build.log" 2>&1 \
    || { tail -n 60 "$work/build.log"; die "building the unpacked tarball"; }
ctest --test-dir "$work/build" -L unit --no-tests=error -j"$(nproc)" --output-on-failure \
    || die "the unit tests of the unpacked tarball"
rm -rf "$work"
echo "packaging_tarball: the tarball builds and passes its unit tests"
