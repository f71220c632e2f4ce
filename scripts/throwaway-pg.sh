# The throw-away PostgreSQL cluster of the test command and the soak
# benchmark, sourced by them: made in a folder of its own (the one named by
# the first argument, else a new one in /tmp), listening on a unix socket
# there only, every user trusted, stopped and removed when the calling
# script exits. The program refuses a superuser ("postgres" here): the
# tests and the benchmarks log in as "wexdol", no superuser, owner of the
# database "wexdol", who may make databases (the soak benchmark makes its
# own) and roles (SQL maintenance runs under a role of each year database).
# The test command makes and drops each test's database as "postgres"
# (TQ_TEST_PG_ADMIN), which then belongs to "wexdol".
# PG_OPTIONS adds server settings ("-c name=value"). Sets pgbin, pgdir and
# pguser.
pgbin=$(ls -d /usr/lib/postgresql/*/bin | sort -V | tail -n 1)
pgdir=${1:-$(mktemp -d /tmp/tq-pg.XXXXXX)}
mkdir -p "$pgdir"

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
    -o "-k $pgdir -c listen_addresses='' -c max_connections=300 ${PG_OPTIONS:-}" start >/dev/null
pguser=wexdol
as_owner "$pgbin/psql" -h "$pgdir" -U postgres -d postgres -qc \
    "CREATE ROLE $pguser LOGIN CREATEDB CREATEROLE" >/dev/null
as_owner "$pgbin/createdb" -h "$pgdir" -U postgres -O "$pguser" "$pguser"
