#!/usr/bin/env bash
# The report save race (bench_report_save_race: two workstations saving
# one report at once) on SQLite, then on a throw-away PostgreSQL cluster
# of its own, on a unix socket only, removed at the end:
#
#   bench/report-race.sh [runs] [saves]
#
# The program comes from build/release (RACE_BUILD to take another).
# Exits with 1 when a text whose save answered true went, on either engine.
set -euo pipefail
cd "$(dirname "$0")/.."

runs=${1:-40}
saves=${2:-20}
race="${RACE_BUILD:-build/release}/bench/bench_report_save_race"
status=0
echo "SQLite:"
"$race" --runs "$runs" --saves "$saves" || status=1
source scripts/throwaway-pg.sh ""
echo "PostgreSQL:"
TQ_BENCH_PG="host=$pgdir user=$pguser dbname=$pguser" "$race" --runs "$runs" --saves "$saves" || status=1
exit "$status"
