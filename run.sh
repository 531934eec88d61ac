#!/usr/bin/env bash
# Installs what is missing, builds, and runs the client.
#   ./run.sh                    local demo database (started or reused in .demo-db/)
#   ./run.sh DATABASE SERVER    the plant's database on SERVER (host or host:port)
#   DEMO_SIZE=large ./run.sh    a first start builds the large plant (500 workers, 12 months)
set -euo pipefail
source "$(dirname "$0")/scripts/common.sh"

ensure_packages
build tabel
setup_odbc

if [ $# -ge 2 ]; then
    exec "$BUILD_DIR/tabel" "$1" "$2"
fi

DEMO="$ROOT/.demo-db"
if cluster_running "$DEMO"; then
    PORT=$(cat "$DEMO/port")
else
    if [ ! -d "$DEMO/data" ]; then
        echo "Creating the demo database cluster in $DEMO"
        init_cluster "$DEMO"
    fi
    PORT=$(free_port 5432)
    echo "$PORT" > "$DEMO/port"
    start_cluster "$DEMO" "$PORT"
fi
HAS_DB=$(psql_in "$DEMO" "$PORT" postgres postgres -tAc \
    "select count(*) from pg_database where datname = 'norva_erp'")
if [ "$HAS_DB" = "0" ]; then
    echo "Loading the demo plant (${DEMO_SIZE:-small}) into norva_erp"
    create_plant_database "$DEMO" "$PORT" norva_erp
    psql_in "$DEMO" "$PORT" norva_erp sys -v size="${DEMO_SIZE:-small}" \
        -f "$ROOT/db/demo_data.sql" >/dev/null
fi

cat <<MSG
Demo database: norva_erp on 127.0.0.1:$PORT, cluster in $DEMO
Access codes: 3857 (full access), vultra (read only), kelvinx (entry), pomur (acceptance)
Stop it with: $( [ "$(id -u)" -eq 0 ] && echo "runuser -u postgres -- " )$PG_BIN/pg_ctl -D $DEMO/data stop
MSG
exec "$BUILD_DIR/tabel" norva_erp "127.0.0.1:$PORT"
