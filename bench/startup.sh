#!/usr/bin/env bash
# Start-up to the first dialog on the embedded data source, beside a minimal
# Qt dialog (bench/startup/minimal_dialog.cpp). Both programs end as soon as
# their first dialog is painted (TQ_EXIT_AT_FIRST_DIALOG). After one warm-up
# start of each, they are started RUNS times (default 20) in pairs, the
# order swapped from pair to pair, so that both see the same load of the
# machine. Printed: the medians and the fastest runs of the wall time and of
# the peak memory, the ratios of the medians and of the fastest runs, and the
# median of the ratios within the pairs (the figure least moved by load that
# comes and goes), with the machine's load average.
#
# Needs the release build (scripts/build.sh release). Runs under the display
# it is given, else under a virtual one (xvfb-run); QT_QPA_PLATFORM=offscreen
# measures without any display.
set -euo pipefail
cd "$(dirname "$0")/.."

if [ -z "${DISPLAY:-}" ] && [ "${QT_QPA_PLATFORM:-}" != offscreen ]; then
    exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$@"
fi

runs=${1:-20}
program=build/release/app/wexdol
peer=build/release/bench/minimal_dialog
for binary in "$program" "$peer"; do
    [ -x "$binary" ] || { echo "$binary is missing: run scripts/build.sh release" >&2; exit 1; }
done

# A program folder of its own: the embedded data source is empty, nothing of
# the user's is touched.
folder=$(mktemp -d /tmp/tq-startup.XXXXXX)
trap 'rm -rf "$folder"' EXIT
export TQ_PROGRAM_FOLDER=$folder TQ_EXIT_AT_FIRST_DIALOG=1

# Prints "<microseconds> <peak KiB>" for one start of the program.
one_run() {
    local start end
    start=$(date +%s%N)
    /usr/bin/time -f %M -o "$folder/rss" "$1" >/dev/null 2>&1 || { echo "$1 did not show a dialog" >&2; exit 1; }
    end=$(date +%s%N)
    echo "$(( (end - start) / 1000 )) $(cat "$folder/rss")"
}

load_before=$(cut -d' ' -f1 /proc/loadavg)
one_run "$peer" >/dev/null
one_run "$program" >/dev/null
for pair in $(seq "$runs"); do
    if (( pair % 2 )); then
        peer_run=$(one_run "$peer")
        program_run=$(one_run "$program")
    else
        program_run=$(one_run "$program")
        peer_run=$(one_run "$peer")
    fi
    echo "$peer_run $program_run"
done >"$folder/pairs"
load_after=$(cut -d' ' -f1 /proc/loadavg)

# Columns of a pair: peer time, peer memory, program time, program memory.
awk -v load="$load_before-$load_after" -v cores="$(nproc)" '
function median(values, n,    i, j, t, sorted) {
    for (i = 1; i <= n; i++) sorted[i] = values[i]
    for (i = 2; i <= n; i++)
        for (j = i; j > 1 && sorted[j - 1] > sorted[j]; j--) {
            t = sorted[j]; sorted[j] = sorted[j - 1]; sorted[j - 1] = t
        }
    return (n % 2) ? sorted[(n + 1) / 2] : (sorted[n / 2] + sorted[n / 2 + 1]) / 2
}
function least(values, n,    i, m) {
    m = values[1]
    for (i = 2; i <= n; i++) if (values[i] < m) m = values[i]
    return m
}
{
    pt[NR] = $1; pm[NR] = $2; t[NR] = $3; m[NR] = $4; r[NR] = $3 / $1
}
END {
    n = NR
    printf "%-16s %12s %12s %12s\n", "", "median (ms)", "fastest (ms)", "memory (MiB)"
    printf "%-16s %12.1f %12.1f %12.1f\n", "minimal dialog", median(pt, n) / 1000, least(pt, n) / 1000, median(pm, n) / 1024
    printf "%-16s %12.1f %12.1f %12.1f\n", "program", median(t, n) / 1000, least(t, n) / 1000, median(m, n) / 1024
    printf "ratio %.2f (fastest %.2f, median within pairs %.2f), %.1f MiB more\n",
        median(t, n) / median(pt, n), least(t, n) / least(pt, n), median(r, n), (median(m, n) - median(pm, n)) / 1024
    printf "%d pairs, load average %s on %d cores\n", n, load, cores
}' "$folder/pairs"
