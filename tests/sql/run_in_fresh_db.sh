#!/usr/bin/env bash
# Runs SQL files, in order, in a fresh copy of the test template (see test.sh),
# dropped afterwards.  Usage: run_in_fresh_db.sh FILE...
set -euo pipefail
: "${TABEL_TEST_TEMPLATE:?run through ./test.sh}"
db="sqlcheck_$$"
psql -X -q -d postgres -c "create database $db template $TABEL_TEST_TEMPLATE"
trap 'psql -X -q -d postgres -c "drop database if exists $db with (force)"' EXIT
for f in "$@"; do
    psql -X -q -v ON_ERROR_STOP=1 -d "$db" -f "$f" >/dev/null
done
echo "passed: $*"
