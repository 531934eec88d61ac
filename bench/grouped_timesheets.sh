# shellcheck shell=bash
# The payroll summary and the two nomenclature-group timesheets on the busiest month of the
# large plant: the windows' month change through the client (the query read and the grid
# regrouped, the window shown offscreen) against the same statements in psql, side by side.
#   payroll_client_over_psql        client's payroll summary / psql's statement
#   nomenclature_client_over_psql   client's two timesheets (utility work and average piece
#                                   rate) / psql's two statements
# In rounds: a client process, then a psql process, each warming up once before its timed
# runs. Medians over all rounds. GROUPED_TIMESHEETS_REPS (default 20): timed runs per side.
# shellcheck disable=SC2034  # read by bench/run.sh
needs_db=1

bench_grouped_timesheets() {
    local reps=${GROUPED_TIMESHEETS_REPS:-20}
    local rounds=4
    local per_round=$(((reps + rounds - 1) / rounds))
    local program="$BUILD_DIR/grouped_timesheets_bench"
    local work
    work=$(mktemp -d)
    # shellcheck disable=SC2064
    trap "rm -rf '$work'" EXIT

    local year month
    read -r year month < <(QT_QPA_PLATFORM=offscreen "$program" "$DB" "$SERVER" month)
    echo "busiest month: $month.$year"
    QT_QPA_PLATFORM=offscreen "$program" "$DB" "$SERVER" script "$year" "$month" \
        "$work/statements.sql"
    {
        echo '\o /dev/null'
        cat "$work/statements.sql"
        echo '\timing on'
        for _ in $(seq "$per_round"); do cat "$work/statements.sql"; done
    } > "$work/round.sql"

    local names=(payroll utility average) round name
    for round in $(seq "$rounds"); do
        QT_QPA_PLATFORM=offscreen "$program" "$DB" "$SERVER" time "$year" "$month" \
            "$per_round" > "$work/out"
        [ "$round" -eq 1 ] && grep -v '^CLIENT_MS ' "$work/out"
        for name in "${names[@]}"; do
            awk -v n="$name" '$1 == "CLIENT_MS" && $2 == n { print $3 }' "$work/out" \
                >> "$work/client_$name"
        done
        # The script's statements come in the order of the names, over and over.
        psql_in "$CLUSTER" "$PORT" "$DB" sys -f "$work/round.sql" \
            | awk -v list="${names[*]}" -v dir="$work" '
                BEGIN { n = split(list, names, " ") }
                /^Time: / { print $2 >> (dir "/psql_" names[k++ % n + 1]) }'
    done

    declare -A m
    local side
    for side in client psql; do
        for name in "${names[@]}"; do
            m[$side,$name]=$(median < "$work/${side}_$name")
        done
    done
    printf 'month change, median ms of %s runs   payroll   utility   average\n' \
        "$(wc -l < "$work/psql_payroll")"
    for side in client psql; do
        printf '  %-34s %8.2f  %8.2f  %8.2f\n' \
            "$([ "$side" = client ] && echo 'through the client' || echo 'psql, the same statements')" \
            "${m[$side,payroll]}" "${m[$side,utility]}" "${m[$side,average]}"
    done
    for name in utility average; do
        awk -v n="$name" -v c="${m[client,$name]}" -v p="${m[psql,$name]}" \
            'BEGIN { printf "  %s: client / psql %.2f\n", n, c / p }'
    done
    bench_figure payroll_client_over_psql \
        "$(awk -v c="${m[client,payroll]}" -v p="${m[psql,payroll]}" \
            'BEGIN { printf "%.2f", c / p }')"
    bench_figure nomenclature_client_over_psql \
        "$(awk -v c1="${m[client,utility]}" -v c2="${m[client,average]}" \
               -v p1="${m[psql,utility]}" -v p2="${m[psql,average]}" \
            'BEGIN { printf "%.2f", (c1 + c2) / (p1 + p2) }')"
}
