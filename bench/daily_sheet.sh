# shellcheck shell=bash
# The daily sheet's refresh (its four shift datasets) on the busiest day of the large plant,
# through the client and in psql, with the code index on cmn_contractor.person (the demo
# schema) and without it (a copy of the plant made with CREATE DATABASE ... TEMPLATE, the
# index dropped there).
#   daily_sheet_client_over_psql   client's refresh / psql's, the same four statements, both
#                                  with the index
#   daily_sheet_untuned_over_tuned server's time for the four statements (planning and
#                                  execution, from EXPLAIN ANALYZE) without / with the index
# Everything runs in rounds, each round a client process (alternating refreshes between the
# two databases) and then a psql process per database (refreshes timed with \timing, then
# the statements under EXPLAIN ANALYZE); every process refreshes once to warm up first.
# Medians over all rounds. DAILY_SHEET_REPS (default 20): timed refreshes per side.
needs_db=1

bench_daily_sheet() {
    local reps=${DAILY_SHEET_REPS:-20}
    local rounds=4
    local per_round=$(((reps + rounds - 1) / rounds))
    local untuned=${DB}_untuned
    local work
    work=$(mktemp -d)
    # shellcheck disable=SC2064
    trap "rm -rf '$work'; psql_in '$CLUSTER' '$PORT' postgres sys \
        -c 'drop database if exists $untuned' >/dev/null" EXIT

    psql_in "$CLUSTER" "$PORT" postgres sys -c "create database $untuned template $DB" >/dev/null
    psql_in "$CLUSTER" "$PORT" "$untuned" sys \
        -c "drop index cmn_contractor.person_s_code_t_id_idx" >/dev/null

    local day
    day=$(psql_in "$CLUSTER" "$PORT" "$DB" sys -At -c "select to_char(data, 'DD.MM.YYYY')
        from accounts_dep.smena group by data order by count(*) desc, data limit 1")

    # The four statements as the client sends them, the day written in.
    local n order
    : > "$work/refresh.sql"
    for n in 1 2 3 4; do
        order="fio"
        [ $n -eq 1 ] && order="fio, izdel.marka, vid_oper.vid, oper.naimen, color"
        cat >> "$work/refresh.sql" <<SQL
select smena.id, smena.data, smena.smena, smena.i_id, smena.o_id, smena.w_id, smena.cena,
 person.s_caption fio, izdel.marka, vid_oper.vid,
 (SELECT (CASE naimen WHEN 0 THEN 'Готовая продукция' ELSE 'Заготовки' END)) as nmn, oper.naimen,
 smena.brak, smena.kol_vo::numeric, round((kol_vo-brak)*smena.cena::numeric, 2) as summa,
 smena.prize, color, time, smena.ok, vvod, smena.id_doc, smena.id_doc_item, smena.f_gds_qty_use,
 smena.id_gds_use, smena.id_cons_use
from cmn_contractor.person person, accounts_dep.izdel,accounts_dep.oper,accounts_dep.smena,accounts_dep.vid_oper
where smena.i_id=izdel.id and smena.o_id=oper.id and (w_id=person.id or s_code::t_id=w_id) and
 oper.vid=vid_oper.id and smena.smena=$n and smena.data=to_date('$day', 'DD.MM.YYYY') and ok<>'ta'
order by $order;
SQL
    done
    # psql's round: a warm-up refresh, the timed refreshes, then each statement under EXPLAIN
    # ANALYZE as often (per-node timing off, so the plan runs at its own speed).
    {
        echo '\o /dev/null'
        cat "$work/refresh.sql"
        echo '\timing on'
        for _ in $(seq "$per_round"); do cat "$work/refresh.sql"; done
        echo '\timing off'
        echo '\o'
        for _ in $(seq "$per_round"); do
            sed 's/^select smena.id,/explain (analyze, timing off, summary on) select smena.id,/' \
                "$work/refresh.sql"
        done
    } > "$work/round.sql"

    local round db
    for round in $(seq "$rounds"); do
        "$BUILD_DIR/daily_sheet_bench" "$SERVER" "$per_round" "$DB" "$untuned" > "$work/out"
        [ "$round" -eq 1 ] && grep -v -e '^REFRESH_MS ' -e '^BUSIEST_DAY=' "$work/out"
        for db in "$DB" "$untuned"; do
            awk -v d="$db" '$1 == "REFRESH_MS" && $2 == d { print $3 }' "$work/out" \
                >> "$work/client_$db"
        done
        for db in "$DB" "$untuned"; do
            psql_in "$CLUSTER" "$PORT" "$db" sys -f "$work/round.sql" > "$work/out"
            # ms per refresh: the four statements' round trips, and the server's own time
            awk '/^Time: / { s += $2; if (++n % 4 == 0) { print s; s = 0 } }' "$work/out" \
                >> "$work/psql_$db"
            awk '/(Planning|Execution) Time: / { s += $3 }
                 /Execution Time: / { if (++n % 4 == 0) { print s; s = 0 } }' "$work/out" \
                >> "$work/server_$db"
        done
    done

    local side
    declare -A m
    for side in client psql server; do
        for db in "$DB" "$untuned"; do
            m[$side,$db]=$(median < "$work/${side}_$db")
        done
    done
    local count
    count=$(wc -l < "$work/psql_$DB")
    printf 'refresh of the four shifts, median ms of %s runs   with index   without\n' "$count"
    printf '  through the client                            %8.2f  %8.2f\n' \
        "${m[client,$DB]}" "${m[client,$untuned]}"
    printf '  psql, the same statements                     %8.2f  %8.2f\n' \
        "${m[psql,$DB]}" "${m[psql,$untuned]}"
    printf '  server: planning + execution                  %8.2f  %8.2f\n' \
        "${m[server,$DB]}" "${m[server,$untuned]}"
    awk -v c="${m[client,$untuned]}" -v p="${m[psql,$untuned]}" \
        'BEGIN { printf "  client / psql without the index: %.2f\n", c / p }'
    bench_figure daily_sheet_client_over_psql \
        "$(awk -v c="${m[client,$DB]}" -v p="${m[psql,$DB]}" 'BEGIN { printf "%.2f", c / p }')"
    bench_figure daily_sheet_untuned_over_tuned \
        "$(awk -v u="${m[server,$untuned]}" -v t="${m[server,$DB]}" \
            'BEGIN { printf "%.2f", u / t }')"
}
