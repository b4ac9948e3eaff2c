#!/bin/bash
# SPDX-FileCopyrightText: 2026 The Befehlstafel authors
# SPDX-License-Identifier: GPL-3.0-or-later
# tests/private-tmp reports a test skipped, with the reason, where it cannot
# do its work: where namespaces are not allowed, and for a user run without
# root. Root falls back to a user namespace where a plain mount namespace is
# refused. Otherwise the command's own exit code comes through.
#
#   private-tmp.sh
set -uo pipefail
private_tmp=$(cd "${BASH_SOURCE[0]%/*}/.." && pwd)/private-tmp
source "${BASH_SOURCE[0]%/*}/../support/failures.sh"

# expect STATUS OUTPUT_PATTERN CMD...: CMD ends with STATUS and prints a line
# that matches the pattern.
expect() {
    local status=$1 pattern=$2 out got=0
    shift 2
    out=$("$@" 2>&1) || got=$?
    [[ $got == "$status" ]] || fail "$* ended with $got, not $status: $out"
    [[ $out =~ $pattern ]] || fail "$* printed: $out"
}

# An unshare that is refused, as in a build chroot; the command never runs.
# In the working folder (the build tree), not in the machine's /tmp.
standins=$(mktemp -d "$PWD/private-tmp-test.XXXXXX") || exit 1
trap 'rm -rf "$standins"' EXIT
printf '#!/bin/sh\necho "unshare: unshare failed: Operation not permitted" >&2\nexit 1\n' >"$standins/unshare"
chmod 755 "$standins/unshare"
expect 77 '^skipped: no private /tmp can be made here: unshare: unshare failed: Operation not permitted \(.*chroot.*mount --bind DIR DIR' \
    env PATH="$standins:$PATH" "$private_tmp" sh -c 'echo ran'

# Where no namespace can be had at all (a chroot), the rest cannot run: the
# test says so, with private-tmp's reason and remedy.
here=$("$private_tmp" true 2>&1)
if [[ $? == 77 && $here == "skipped: no private /tmp can be made here:"* ]]; then
    ((failures == 0)) || die "$failures private-tmp checks failed"
    echo "$here"
    exit 77
fi

if [[ $(id -u) == 0 ]]; then
    expect 3 '^inside$' "$private_tmp" sh -c 'echo inside; exit 3'
else
    # A normal user's namespace maps no owner of /: the programs would
    # trust no /tmp there, so the command does not run.
    expect 77 '^skipped: / belongs to no user of this user namespace' \
        "$private_tmp" sh -c 'echo inside; exit 3'
fi

# Root refused a plain mount namespace (a container without the right to
# mount, a chroot whose root is no mount point) takes a user namespace where
# one is allowed; there no other user exists, so a user run skips.
# That needs a user namespace, which the kernel refuses inside a chroot: then
# the case is not tried, and the test says skipped once the rest has passed.
untried=
if [[ $(id -u) == 0 ]] && ! unshare --user --map-root-user true 2>/dev/null; then
    untried="no user namespace can be had here (a chroot, say), so the fallback to one was not tried"
fi
if [[ $(id -u) == 0 && -z $untried ]]; then
    real_unshare=$(command -v unshare)
    cat >"$standins/unshare" <<STANDIN
#!/bin/bash
[[ \$1 == --user ]] && exec "$real_unshare" "\$@"
echo "unshare: cannot change root filesystem propagation: Invalid argument" >&2
exit 1
STANDIN
    expect 0 '^0 1$' env PATH="$standins:$PATH" "$private_tmp" sh -c 'echo "$(id -u) $(wc -l </proc/self/uid_map)"'
    expect 77 '^skipped: only root can run a test as another user, and here only a user namespace can be had$' \
        env PATH="$standins:$PATH" "$private_tmp" --as-user sh -c 'echo ran'
    # Where the user namespace is refused too, the reason tells what to do.
    printf '#!/bin/sh\necho "unshare: cannot change root filesystem propagation: Invalid argument" >&2\nexit 1\n' \
        >"$standins/unshare"
    expect 77 'no private /tmp can be made here: .*propagation: Invalid argument \(the root folder is no mount point, as in a chroot: bind' \
        env PATH="$standins:$PATH" "$private_tmp" sh -c 'echo ran'
fi
# A user run needs root; a normal user's would run as root of a user namespace.
if [[ $(id -u) == 0 ]]; then
    # nobody starts a copy, since the tree may lie where nobody cannot enter.
    expect 77 '^skipped: only root can run a test as another user$' \
        "$private_tmp" sh -c 'cp "$1" /tmp/private-tmp && chmod 755 /tmp/private-tmp &&
            exec setpriv --reuid=65534 --regid=65534 --clear-groups -- /tmp/private-tmp --as-user sh -c "echo ran"' \
        sh "$private_tmp"
    expect 0 '^65534$' "$private_tmp" --as-user id -u
else
    expect 77 '^skipped: only root can run a test as another user$' "$private_tmp" --as-user sh -c 'echo ran'
fi

((failures == 0)) || die "$failures private-tmp checks failed"
[[ -z $untried ]] || { echo "skipped: $untried"; exit 77; }
echo "private-tmp: all checks passed"
