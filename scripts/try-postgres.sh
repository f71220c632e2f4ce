#!/usr/bin/env bash
# A PostgreSQL server to try the program on: a cluster of its own in a
# folder (/tmp/wexdol-pg unless WEXDOL_PG_FOLDER names another) that
# listens only on a unix socket there, every user trusted, with the
# database "wexdol" and its owner, the user "wexdol" (no password): no
# superuser, which the program refuses, but allowed to make roles, as SQL
# maintenance runs under a role of each year database. The data source is
# entered in the program's list of data sources as "PG". In the login
# dialog press "S.数据源" and give 数据源 "PG", 用户名 "wexdol".
#
#   scripts/try-postgres.sh        starts it (made at the first start)
#   scripts/try-postgres.sh stop   stops it
#
# Another folder is given to both alike, as in
# "WEXDOL_PG_FOLDER=/srv/pg-try scripts/try-postgres.sh stop".
set -euo pipefail
cd "$(dirname "$0")/.."

folder=${WEXDOL_PG_FOLDER:-/tmp/wexdol-pg}
# This script as it is to be run again for this cluster: with the folder
# it was given.
this_script=$0
if [ -n "${WEXDOL_PG_FOLDER:-}" ]; then
    this_script="WEXDOL_PG_FOLDER=$(printf %q "$folder") $0"
fi
program_folder=${TQ_PROGRAM_FOLDER:-${XDG_DATA_HOME:-$HOME/.local/share}/Wexdol}

scripts/setup.sh
pgbin=$(ls -d /usr/lib/postgresql/*/bin | sort -V | tail -n 1)

# PostgreSQL refuses to run as root: root runs it as "postgres".
as_owner() {
    if [ "$(id -u)" -eq 0 ]; then runuser -u postgres -- "$@"; else "$@"; fi
}

if [ "${1:-start}" = "stop" ]; then
    as_owner "$pgbin/pg_ctl" -D "$folder/data" stop
    exit 0
fi

if [ ! -d "$folder/data" ]; then
    mkdir -p "$folder"
    if [ "$(id -u)" -eq 0 ]; then chown postgres "$folder"; fi
    as_owner "$pgbin/initdb" -D "$folder/data" -A trust -U postgres -E UTF8 >/dev/null
fi
if ! as_owner "$pgbin/pg_ctl" -D "$folder/data" status >/dev/null; then
    as_owner "$pgbin/pg_ctl" -D "$folder/data" -l "$folder/server.log" -w \
        -o "-k $folder -c listen_addresses=''" start >/dev/null
fi
# Earlier versions of this script made "wexdol" the cluster's superuser.
if [ "$(as_owner "$pgbin/psql" -h "$folder" -U wexdol -d postgres -tAc \
    "SELECT rolsuper FROM pg_roles WHERE rolname = current_user" 2>/dev/null)" = t ]; then
    echo "In the cluster in $folder \"wexdol\" is a superuser, whom the program refuses." >&2
    echo "Stop it ($this_script stop), remove $folder and run $this_script again to make a new one." >&2
    exit 1
fi
sql() { as_owner "$pgbin/psql" -h "$folder" -U postgres -d postgres -tAc "$1"; }
if [ -z "$(sql "SELECT 1 FROM pg_roles WHERE rolname = 'wexdol'")" ]; then
    sql "CREATE ROLE wexdol LOGIN CREATEROLE" >/dev/null
fi
if [ -z "$(sql "SELECT 1 FROM pg_database WHERE datname = 'wexdol'")" ]; then
    as_owner "$pgbin/createdb" -h "$folder" -U postgres -O wexdol wexdol
fi

ini=$program_folder/datasources.ini
if ! grep -qi '^\[PG\]' "$ini" 2>/dev/null; then
    mkdir -p "$program_folder"
    printf '\n[PG]\nengine=postgres\nconnection=host=%s dbname=wexdol\n' "$folder" >>"$ini"
fi
echo "PostgreSQL runs on the socket in $folder; the data source \"PG\" is in $ini."
echo "Log in through \"S.数据源\" with 数据源 PG and 用户名 wexdol; stop it with: $this_script stop"
