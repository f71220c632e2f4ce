#!/usr/bin/env bash
# What the workstations' server sessions do while a benchmark runs: samples
# pg_stat_activity every 50 ms (or the interval given) for the seconds
# given, over the client sessions of the connection's database, and prints
# how often each state and wait was seen, most often first:
#
#   bench/support/pg-waits.sh "host=/tmp/pg user=postgres dbname=office" 30 [0.05]
#
# "active -" runs a statement on the server's CPU; "idle Client:ClientRead"
# and "idle in transaction Client:ClientRead" wait for the workstation
# (its own work, or the network); "Lock:..." waits for another session's
# lock (advisory, transactionid and tuple for rows, relation for tables);
# LWLock and IO are the server's own waits.
set -euo pipefail

connection=$1
seconds=${2:-30}
interval=${3:-0.05}
query="SELECT state || ' ' || coalesce(wait_event_type || ':' || wait_event, '-') FROM pg_stat_activity
       WHERE backend_type = 'client backend' AND pid <> pg_backend_pid() AND datname = current_database()"
# The sampling ends by the timeout.
echo "$query \\watch $interval" | { timeout "$seconds" psql "$connection" -X -A -t -q 2>/dev/null || true; } \
    | awk 'NF { n[$0]++; all++ } END { for (k in n) printf "%6d %5.1f%%  %s\n", n[k], 100 * n[k] / all, k }' \
    | sort -rn
