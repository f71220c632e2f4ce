#!/usr/bin/env bash
# The test command: set-up, the layering check, build, then every test on SQLite and every
# database test (suites named *Db) again on a throw-away PostgreSQL cluster
# that listens on a unix socket only and is removed at the end. Every test
# draws Chinese in WenQuanYi Micro Hei; the suites that measure texts run
# again on SQLite in Noto Sans CJK (tests/support/TestFonts.h). CTest runs
# the tests in shards; the count of the tests they ran follows each run.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh
# An include that goes up the layers fails the build too; this names it.
python3 scripts/check-layers.py
scripts/build.sh test

jobs=$(( $(nproc) * 2 ))
PG_OPTIONS="-c fsync=off" source scripts/throwaway-pg.sh ""

# The tests the shards of the last CTest run ran, from each one's summary.
tests_ran() {
    grep -hoE '^\[==========\] [0-9]+ tests? from [0-9]+ test suites? ran' build/test/Testing/Temporary/LastTest.log |
        awk '{ tests += $2 } END { print tests + 0 " tests ran " run }' run="$1"
}

status=0
echo "=== Every test, on SQLite ==="
(cd build/test && ctest --output-on-failure -j "$jobs" -L every) || status=1
tests_ran "on SQLite"

echo "=== Tests that measure texts again, in Noto Sans CJK, on SQLite ==="
(cd build/test && ctest --output-on-failure -j "$jobs" -L noto) || status=1
tests_ran "again in Noto Sans CJK"

echo "=== Database tests again, on PostgreSQL ==="
(cd build/test && TQ_TEST_ENGINE=postgres TQ_TEST_PG="host=$pgdir user=$pguser dbname=$pguser" \
    TQ_TEST_PG_ADMIN="host=$pgdir user=postgres dbname=postgres" \
    ctest --output-on-failure -j "$jobs" -L database) || status=1
tests_ran "on PostgreSQL"

exit $status
