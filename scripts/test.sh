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
pgbin=$(ls -d /usr/lib/postgresql/*/bin | sort -V | tail -n 1)
pgdir=$(mktemp -d /tmp/tq-pg.XXXXXX)

as_owner() {
    if [ "$(id -u)" -eq 0 ]; then runuser -u postgres -- "$@"; else "$@"; fi
}

stop_cluster() {
    as_owner "$pgbin/pg_ctl" -D "$pgdir/data" -m immediate stop >/dev/null 2>&1 || true
    rm -rf "$pgdir"
}
trap stop_cluster EXIT

# PostgreSQL refuses to run as root: the cluster belongs to "postgres".
[ "$(id -u)" -eq 0 ] && chown postgres "$pgdir"
as_owner "$pgbin/initdb" -D "$pgdir/data" -A trust -U postgres -E UTF8 --no-sync >/dev/null
as_owner "$pgbin/pg_ctl" -D "$pgdir/data" -l "$pgdir/server.log" -w \
    -o "-k $pgdir -c listen_addresses='' -c fsync=off -c max_connections=200" start >/dev/null

status=0
echo "=== Every test, on SQLite ==="
(cd build/test && ctest --output-on-failure -j "$jobs") || status=1

echo "=== Database tests again, on PostgreSQL ==="
(cd build/test && TQ_TEST_ENGINE=postgres TQ_TEST_PG="host=$pgdir user=postgres dbname=postgres" \
    ctest --output-on-failure -j "$jobs" -R 'Db\.') || status=1

exit $status
