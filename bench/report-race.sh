#!/usr/bin/env bash
# The report save races (bench_report_save_race: two workstations saving
# one report at once; a report window saving while the report tree of
# another workstation renumbers, deletes, pastes and loads reports) on
# SQLite, then on a throw-away PostgreSQL cluster of its own, on a unix
# socket only, removed at the end:
#
#   bench/report-race.sh [runs] [saves] [rows|tree|both]
#
# The program comes from build/release (RACE_BUILD to take another).
# Exits with 1 when a race's check failed on either engine.
set -euo pipefail
cd "$(dirname "$0")/.."

runs=${1:-40}
saves=${2:-20}
races=${3:-both}
[ "$races" = both ] && races="rows tree"
race="${RACE_BUILD:-build/release}/bench/bench_report_save_race"
status=0
run_all() {
    for kind in $races; do
        echo "$1, race $kind:"
        "$race" --race "$kind" --runs "$runs" --saves "$saves" || status=1
    done
}
run_all SQLite
source scripts/throwaway-pg.sh ""
export TQ_BENCH_PG="host=$pgdir user=$pguser dbname=$pguser"
run_all PostgreSQL
exit "$status"
