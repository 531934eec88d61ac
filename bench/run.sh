#!/usr/bin/env bash
# Benchmark: the daily sheet's refresh on the busiest day of the large demo plant,
# against psql running the same four statements on one connection.
#   bench/run.sh [repetitions]
set -euo pipefail
source "$(dirname "$0")/../scripts/common.sh"
REPS=${1:-20}

ensure_packages
build daily_sheet_bench
setup_odbc

CLUSTER=$(mktemp -d /tmp/tabel-bench-db.XXXXXX)
[ "$(id -u)" -eq 0 ] && chmod 755 "$CLUSTER"
trap 'stop_cluster "$CLUSTER"; rm -rf "$CLUSTER"' EXIT
init_cluster "$CLUSTER"
PORT=$(free_port 56432)
start_cluster "$CLUSTER" "$PORT"
echo "Building the large plant..."
start=$(date +%s)
create_plant_database "$CLUSTER" "$PORT" norva_erp
psql_in "$CLUSTER" "$PORT" norva_erp sys -v size=large -f "$ROOT/db/demo_data.sql" >/dev/null
psql_in "$CLUSTER" "$PORT" norva_erp sys -c "vacuum analyze" >/dev/null
echo "large plant built in $(( $(date +%s) - start )) s"

result=$("$BUILD_DIR/daily_sheet_bench" norva_erp "127.0.0.1:$PORT" "$REPS")
echo "$result" | grep -v '^[A-Z_]*='
day=$(echo "$result" | sed -n 's/^BUSIEST_DAY=//p')
client=$(echo "$result" | sed -n 's/^CLIENT_MEDIAN_MS=//p')

# The same four statements in psql, one connection, the same number of runs.
sql=$(mktemp)
for n in 1 2 3 4; do
    ord="fio"; [ $n -eq 1 ] && ord="fio, izdel.marka, vid_oper.vid, oper.naimen, color"
    cat >> "$sql" <<SQL
select smena.id, smena.data, smena.smena, smena.i_id, smena.o_id, smena.w_id, smena.cena,
 person.s_caption fio, izdel.marka, vid_oper.vid,
 (SELECT (CASE naimen WHEN 0 THEN 'Готовая продукция' ELSE 'Заготовки' END)) as nmn, oper.naimen,
 smena.brak, smena.kol_vo::numeric, round((kol_vo-brak)*smena.cena::numeric, 2) as summa,
 smena.prize, color, time, smena.ok, vvod, smena.id_doc, smena.id_doc_item, smena.f_gds_qty_use,
 smena.id_gds_use, smena.id_cons_use
from cmn_contractor.person person, accounts_dep.izdel,accounts_dep.oper,accounts_dep.smena,accounts_dep.vid_oper
where smena.i_id=izdel.id and smena.o_id=oper.id and (w_id=person.id or s_code::t_id=w_id) and
 oper.vid=vid_oper.id and smena.smena=$n and smena.data=to_date('$day', 'DD.MM.YYYY') and ok<>'ta'
order by $ord;
SQL
done
all=$(mktemp)
for _ in $(seq "$((REPS + 1))"); do cat "$sql"; done > "$all"
t0=$(date +%s%N)
psql_in "$CLUSTER" "$PORT" norva_erp sys -o /dev/null -f "$all"
t1=$(date +%s%N)
psql_ms=$(awk -v a="$t0" -v b="$t1" -v n="$((REPS + 1))" 'BEGIN { printf "%.2f", (b - a) / 1e6 / n }')
rm -f "$sql" "$all"
echo "psql, same four statements: $psql_ms ms per refresh (mean over $((REPS + 1)) runs, output discarded)"
awk -v c="$client" -v p="$psql_ms" 'BEGIN { printf "client / psql: %.2f\n", c / p }'
