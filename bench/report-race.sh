#!/usr/bin/env bash
# The report save races (bench_report_save_race: two workstations saving
# one report at once; a report window saving while the report tree of
# another workstation renumbers, deletes, pastes, loads and renames
# reports, SQL maintenance repairs them and a plain connection writes past
# the program) on SQLite, then on a throw-away PostgreSQL cluster of its
# own, on a unix socket only, removed at the end:
#
#   bench/report-race.sh [runs] [saves] [rows|tree|both]
#
# The program comes from build/release (RACE_BUILD to take another). The
# tree race's totals end as one table, a row per engine.
# Exits with 1 when a race's check failed on either engine.
set -euo pipefail
cd "$(dirname "$0")/.."

runs=${1:-40}
saves=${2:-20}
races=${3:-both}
[ "$races" = both ] && races="rows tree"
race="${RACE_BUILD:-build/release}/bench/bench_report_save_race"
status=0
log=$(mktemp)
trap 'rm -f "$log"' EXIT
run_all() {
    for kind in $races; do
        echo "$1, race $kind:"
        "$race" --race "$kind" --runs "$runs" --saves "$saves" | tee -a "$log" || status=1
    done
}
run_all SQLite
source scripts/throwaway-pg.sh ""
trap 'stop_cluster; rm -f "$log"' EXIT
export TQ_BENCH_PG="host=$pgdir user=$pguser dbname=$pguser"
run_all PostgreSQL
# The tables' headings are the same on both engines: printed once.
if grep -q '^|' "$log"; then
    echo
    echo "The tree race, $runs runs of $saves saves:"
    grep '^|' "$log" | awk '!seen[$0]++'
fi
exit "$status"
