#!/usr/bin/env bash
# Installs what is missing, builds, starts a throwaway PostgreSQL and runs every test.
set -euo pipefail
source "$(dirname "$0")/scripts/common.sh"

ensure_packages
build all
setup_odbc

CLUSTER=$(mktemp -d /tmp/tabel-test-db.XXXXXX)
[ "$(id -u)" -eq 0 ] && chmod 755 "$CLUSTER"
cleanup() { stop_cluster "$CLUSTER"; rm -rf "$CLUSTER"; }
trap cleanup EXIT
init_cluster "$CLUSTER"
PORT=$(free_port 55432)
start_cluster "$CLUSTER" "$PORT"

# The schema-only template every test case copies.
create_plant_database "$CLUSTER" "$PORT" tabel_template

export TABEL_TEST_SERVER="127.0.0.1:$PORT"
export TABEL_TEST_TEMPLATE=tabel_template
export TABEL_TEST_SOCKET="$CLUSTER"
export PGHOST="$CLUSTER" PGPORT="$PORT" PGUSER=sys
export QT_QPA_PLATFORM=offscreen

cd "$BUILD_DIR"
ctest --output-on-failure -j2 --timeout 120 "$@"
