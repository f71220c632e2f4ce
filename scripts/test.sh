#!/usr/bin/env bash
# The test command: set-up, the layering check, build, then every test on SQLite and every
# database test (suites named *Db) again on a throw-away PostgreSQL cluster
# that listens on a unix socket only and is removed at the end.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh
# An include that goes up the layers fails the build too; this names it.
python3 scripts/check-layers.py
scripts/build.sh test

jobs=$(( $(nproc) * 2 ))
PG_OPTIONS="-c fsync=off" source scripts/throwaway-pg.sh ""

status=0
echo "=== Every test, on SQLite ==="
(cd build/test && ctest --output-on-failure -j "$jobs") || status=1

echo "=== Database tests again, on PostgreSQL ==="
(cd build/test && TQ_TEST_ENGINE=postgres TQ_TEST_PG="host=$pgdir user=$pguser dbname=$pguser" \
    TQ_TEST_PG_ADMIN="host=$pgdir user=postgres dbname=postgres" \
    ctest --output-on-failure -j "$jobs" -R 'Db\.') || status=1

exit $status
