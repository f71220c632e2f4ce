#!/usr/bin/env bash
# The soak benchmark on a throw-away PostgreSQL cluster of its own, on a
# unix socket only, removed at the end:
#
#   bench/soak.sh [processes] [seconds] [customers]
#
# SOAK_PG_DIR names the cluster's folder (default: a new one in /tmp); the
# benchmark comes from build/release (SOAK_BUILD to take another).
# SOAK_PAUSE gives each workstation a clerk's pause between operations, in
# milliseconds on the mean (default 0: back to back). Back to back, 20
# workstations saturate 8 cores and the times measure the CPU; with a pause
# of 1000 they measure what the workstations do to each other. Report both.
set -euo pipefail
cd "$(dirname "$0")/.."

processes=${1:-2}
seconds=${2:-60}
customers=${3:-2000}
build=${SOAK_BUILD:-build/release}
source scripts/throwaway-pg.sh "${SOAK_PG_DIR:-}"
as_owner "$pgbin/createdb" -h "$pgdir" -U "$pguser" soak

"$build/bench/bench_electricity_soak" --connection "host=$pgdir user=$pguser dbname=soak" \
    --processes "$processes" --seconds "$seconds" --customers "$customers" --pause "${SOAK_PAUSE:-0}"
