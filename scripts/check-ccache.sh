#!/usr/bin/env bash
# Checks that ccache lets a build in another folder reuse what a build in
# this one compiled, as CI's clone reuses the developer's cache: copies the
# sources (with the changes not yet committed) into two temporary folders
# and builds in each, with the test build's settings and a cache of their
# own, a file of every library and program; fails unless the second
# folder's compilations all hit.
set -euo pipefail
cd "$(dirname "$0")/.."

command -v ccache >/dev/null || { echo "ccache is not installed: nothing to check"; exit 0; }

work=$(mktemp -d /tmp/tq-ccache.XXXXXX)
trap 'rm -rf "$work"' EXIT
export CCACHE_DIR=$work/cache
export CCACHE_STATSLOG=$work/stats.log
sources=$(git stash create)

# What the check builds: of every target the file that moc's output
# compiles in (it takes the target's settings and precompiled header), and
# the first batch of a target compiled in batches.
objects() {
    ninja -C build/test -t targets all | cut -d: -f1 | awk '
        /_autogen\/mocs_compilation\.cpp\.o$/ { print }
        /\/Unity\/unity_[0-9]+_cxx\.cxx\.o$/ { target = $0; sub(/\/Unity\/.*/, "", target)
                                                if (!(target in batched)) { batched[target]; print } }'
}

for copy in first second; do
    mkdir "$work/$copy"
    git archive "${sources:-HEAD}" | tar -x -C "$work/$copy"
    (
        cd "$work/$copy"
        scripts/build.sh test res >/dev/null
        # shellcheck disable=SC2046
        ninja -C build/test $(objects) >/dev/null
    )
    [ "$copy" = first ] && rm -f "$CCACHE_STATSLOG"
done

ccache --show-log-stats | tee "$work/stats.txt"
hits=$(awk '/^ *Hits:/ {print $2; exit}' "$work/stats.txt")
misses=$(awk '/^ *Misses:/ {print $2; exit}' "$work/stats.txt")
if [ "${hits:-0}" -eq 0 ] || [ "${misses:-1}" -ne 0 ]; then
    echo "The build in another folder missed the cache of the first." >&2
    exit 1
fi
echo "The build in another folder hit the cache of the first: $hits compilations."
