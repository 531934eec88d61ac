#!/usr/bin/env bash
# Runs the schema checks in a fresh copy of the test template (see test.sh).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
db="sqlcheck_$$"
: "${TABEL_TEST_TEMPLATE:?run through ./test.sh}"
psql -X -q -d postgres -c "create database $db template $TABEL_TEST_TEMPLATE"
trap 'psql -X -q -d postgres -c "drop database if exists $db with (force)"' EXIT
psql -X -q -v ON_ERROR_STOP=1 -d "$db" -f "$here/checks.sql"
echo "schema checks passed"
