#!/usr/bin/env bash
# Loads the small demo plant into a fresh copy of the test template and checks it.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
db="democheck_$$"
: "${TABEL_TEST_TEMPLATE:?run through ./test.sh}"
psql -X -q -d postgres -c "create database $db template $TABEL_TEST_TEMPLATE"
trap 'psql -X -q -d postgres -c "drop database if exists $db with (force)"' EXIT
psql -X -q -v ON_ERROR_STOP=1 -d "$db" -f "$here/../../db/demo_data.sql" >/dev/null
psql -X -q -v ON_ERROR_STOP=1 -d "$db" -f "$here/demo_checks.sql"
