#!/usr/bin/env bash
# Start-up to the first dialog on the embedded data source, beside a minimal
# Qt dialog (bench/startup/minimal_dialog.cpp). Both programs end as soon as
# their first dialog is painted (TQ_EXIT_AT_FIRST_DIALOG); each is started
# RUNS times (default 20) after one warm-up run, and the medians of the wall
# time and of the peak memory are printed with their ratio, and the fastest
# runs too (the figure least touched by other work on the machine).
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

# Prints "<milliseconds> <peak KiB>" for one start of the program.
one_run() {
    local start end
    start=$(date +%s%N)
    /usr/bin/time -f %M -o "$folder/rss" "$1" >/dev/null 2>&1 || { echo "$1 did not show a dialog" >&2; exit 1; }
    end=$(date +%s%N)
    echo "$(( (end - start) / 1000 )) $(cat "$folder/rss")"
}

median() {
    sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

fastest() {
    sort -n | head -n 1
}

measure() {
    one_run "$1" >/dev/null
    for _ in $(seq "$runs"); do one_run "$1"; done >"$folder/runs"
    time_us=$(cut -d' ' -f1 "$folder/runs" | median)
    best_us=$(cut -d' ' -f1 "$folder/runs" | fastest)
    rss_kib=$(cut -d' ' -f2 "$folder/runs" | median)
}

measure "$peer"
peer_us=$time_us peer_best=$best_us peer_kib=$rss_kib
measure "$program"
program_us=$time_us program_best=$best_us program_kib=$rss_kib

awk -v pt="$peer_us" -v pb="$peer_best" -v pm="$peer_kib" \
    -v t="$program_us" -v b="$program_best" -v m="$program_kib" 'BEGIN {
    printf "%-16s %12s %12s %12s\n", "", "median (ms)", "fastest (ms)", "memory (MiB)"
    printf "%-16s %12.1f %12.1f %12.1f\n", "minimal dialog", pt / 1000, pb / 1000, pm / 1024
    printf "%-16s %12.1f %12.1f %12.1f\n", "program", t / 1000, b / 1000, m / 1024
    printf "ratio %.2f (fastest %.2f), %.1f MiB more\n", t / pt, b / pb, (m - pm) / 1024
}'
