#!/usr/bin/env bash
# Runs the benchmarks: every one without a name, or the ones named.
#   bench/run.sh [name...]
# A benchmark is bench/<name>.sh, sourced here, defining the function bench_<name>; it sets
# needs_db=1 when it runs against the large demo plant, and its program, if it has one, is
# bench/<name>_bench.cpp (built as <name>_bench). Inside the function: $ROOT, $BUILD_DIR, the
# helpers of scripts/common.sh, bench_figure NAME VALUE (prints "BENCH NAME VALUE", the one
# line a figure is read from), median, and for needs_db=1 $CLUSTER, $PORT, $DB (the large
# plant's database) and $SERVER (127.0.0.1:$PORT, the client's second argument).
set -euo pipefail
source "$(dirname "$0")/../scripts/common.sh"

bench_figure() {
    printf 'BENCH %s %s\n' "$1" "$2"
}

# The median of the numbers on stdin, one a line.
median() {
    sort -g | awk '{ v[NR] = $1 }
        END { if (NR == 0) exit 1
              if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

known=()
for file in "$ROOT"/bench/*.sh; do
    name=$(basename "$file" .sh)
    [ "$name" = run ] || known+=("$name")
done
selected=("$@")
[ ${#selected[@]} -gt 0 ] || selected=("${known[@]}")

declare -A needs
programs=()
for name in "${selected[@]}"; do
    if [ ! -f "$ROOT/bench/$name.sh" ] || [ "$name" = run ]; then
        echo "bench/run.sh: no benchmark '$name' (known: ${known[*]})" >&2
        exit 2
    fi
    needs_db=0
    # shellcheck source=/dev/null
    source "$ROOT/bench/$name.sh"
    if ! declare -F "bench_$name" >/dev/null; then
        echo "bench/run.sh: bench/$name.sh defines no bench_$name" >&2
        exit 2
    fi
    needs[$name]=$needs_db
    [ -f "$ROOT/bench/${name}_bench.cpp" ] && programs+=("${name}_bench")
done

ensure_packages
for program in "${programs[@]}"; do
    build "$program"
done
setup_odbc

CLUSTER=
PORT=
DB=norva_erp
SERVER=
cleanup() {
    if [ -n "$CLUSTER" ]; then
        stop_cluster "$CLUSTER"
        rm -rf "$CLUSTER"
    fi
}
trap cleanup EXIT

for name in "${selected[@]}"; do
    [ "${needs[$name]}" = 1 ] || continue
    CLUSTER=$(mktemp -d /tmp/tabel-bench-db.XXXXXX)
    [ "$(id -u)" -eq 0 ] && chmod 755 "$CLUSTER"
    init_cluster "$CLUSTER"
    PORT=$(free_port 56432)
    start_cluster "$CLUSTER" "$PORT"
    SERVER="127.0.0.1:$PORT"
    echo "Building the large plant..."
    start=$(date +%s)
    create_plant_database "$CLUSTER" "$PORT" "$DB"
    psql_in "$CLUSTER" "$PORT" "$DB" sys -v size=large -f "$ROOT/db/demo_data.sql" >/dev/null
    psql_in "$CLUSTER" "$PORT" "$DB" sys -c "vacuum analyze" >/dev/null
    echo "large plant built in $(($(date +%s) - start)) s"
    break
done

failed=()
for name in "${selected[@]}"; do
    echo "== $name"
    # A subshell, so a failing step ends this benchmark only, and what one benchmark sets
    # stays with it.
    set +e
    (
        set -e
        "bench_$name"
    )
    status=$?
    set -e
    [ "$status" -eq 0 ] || failed+=("$name")
done
if [ ${#failed[@]} -gt 0 ]; then
    echo "bench/run.sh: failed: ${failed[*]}" >&2
    exit 1
fi
