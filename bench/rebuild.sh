# shellcheck shell=bash
# Month rebuilds of the timesheet on the busiest month of the large plant: the per-day
# algorithm, the client's set-based rebuild, and the client's statements run bare in psql.
# All three must leave the same timesheet rows. The client and psql take turns, a few
# repetitions each per round, so that a busy machine weighs on both alike.
# shellcheck disable=SC2034  # read by bench/run.sh
needs_db=1

# Median of the numbers on standard input, one per line.
rebuild_median() {
    sort -g | awk '{ v[NR] = $1 } END { if (NR) print v[int((NR + 1) / 2)] }'
}

# rebuild_psql_times SCRIPT REPS: the script's statements sent REPS + 1 times on one
# session; for each run but the first, the sum of the statements' \timing, in ms.
rebuild_psql_times() {
    local script=$1 reps=$2
    {
        printf '%s\n' '\timing on'
        for _ in $(seq "$((reps + 1))"); do cat "$script"; done
    } | psql_in "$CLUSTER" "$PORT" "$DB" sys -o /dev/null -f - \
        | awk -v n="$(grep -c ';$' "$script")" '
            /^Time:/ { sum += $2; if (++k % n == 0) { print sum; sum = 0 } }' \
        | tail -n "$reps"
}

bench_rebuild() {
    local rounds=${REBUILD_ROUNDS:-3} reps=${REBUILD_REPS:-5}
    local work result
    work=$(mktemp -d)
    cmake --build "$BUILD_DIR" -j2 --target rebuild_bench >/dev/null
    result=$("$BUILD_DIR/rebuild_bench" "$DB" "$SERVER" run "$work") \
        || { rm -rf "$work"; return 1; }
    echo "$result" | grep -v '^[A-Z_]*='
    rebuild_value() { echo "$result" | sed -n "s/^$1=//p"; }
    if [ "$(rebuild_value BEFORE_DIGEST)" = "$(rebuild_value FINAL_DIGEST)" ]; then
        echo "the plant's timesheet rows were already what the rebuilds make"
    else
        echo "the rebuilds changed the plant's timesheet rows" \
            "($(rebuild_value BEFORE_DIGEST) before)"
    fi

    local year month final kind name ours_times sql_times perday ours sql digest
    local perday_digest ours_digest
    year=$(rebuild_value YEAR)
    month=$(rebuild_value MONTH)
    final=$(rebuild_value FINAL_DIGEST)
    for kind in shift hourwork; do
        name=${kind^^}
        ours_times="" sql_times=""
        for _ in $(seq "$rounds"); do
            ours_times+=$("$BUILD_DIR/rebuild_bench" "$DB" "$SERVER" time "$kind" "$year" \
                "$month" "$reps")$'\n'
            sql_times+=$(rebuild_psql_times "$work/rebuild_$kind.sql" "$reps")$'\n'
        done
        perday=$(rebuild_value "${name}_PERDAY_MS")
        ours=$(printf '%s' "$ours_times" | rebuild_median)
        sql=$(printf '%s' "$sql_times" | rebuild_median)
        echo "$kind: per-day $perday ms, client $ours ms, psql $sql ms" \
            "(client and psql: median of $((rounds * reps)))"

        # psql rebuilt the month after the client's last rebuild of both kinds.
        digest=$("$BUILD_DIR/rebuild_bench" "$DB" "$SERVER" hash)
        perday_digest=$(rebuild_value "${name}_PERDAY_DIGEST")
        ours_digest=$(rebuild_value "${name}_OURS_DIGEST")
        if [ "$perday_digest" != "$ours_digest" ] || [ "$digest" != "$final" ]; then
            echo "$kind: the rebuilds disagree: per-day $perday_digest, client $ours_digest," \
                "psql $digest (client at the end $final)" >&2
            rm -rf "$work"
            return 1
        fi
        echo "$kind: all three leave the same rows ($digest)"
        bench_figure "rebuild_${kind}_perday_over_ours" \
            "$(awk -v a="$perday" -v b="$ours" 'BEGIN { printf "%.1f", a / b }')"
        bench_figure "rebuild_${kind}_ours_over_sql" \
            "$(awk -v a="$ours" -v b="$sql" 'BEGIN { printf "%.2f", a / b }')"
    done
    rm -rf "$work"
}
