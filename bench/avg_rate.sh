# shellcheck shell=bash
# "Расчитать ср.сд." on the large plant's month with the most average-piece-rate rows: the
# statement as first written (accounts_dep.izdel listed without a join, so every production
# record is summed once per product row) against the client's statement without that cross
# join. One process runs both in turn, AVG_RATE_ROUNDS times (default 5) after an untimed
# run of each, resets the month's prices before every run and compares every row of the
# month after it: the two must price every row alike.
#   avg_rate_given_over_ours   median time of the given statement / of the client's
# shellcheck disable=SC2034  # read by bench/run.sh
needs_db=1

bench_avg_rate() {
    local rounds=${AVG_RATE_ROUNDS:-5}
    local result given ours
    cmake --build "$BUILD_DIR" -j2 --target avg_rate_bench >/dev/null
    result=$("$BUILD_DIR/avg_rate_bench" "$DB" "$SERVER" "$rounds") || return 1
    echo "$result" | grep -v '^[A-Z_]*='
    given=$(echo "$result" | sed -n 's/^CROSS_JOIN_MS=//p')
    ours=$(echo "$result" | sed -n 's/^OURS_MS=//p')
    echo "given statement $given ms, client's $ours ms (medians of $rounds); every row equal"
    bench_figure avg_rate_given_over_ours \
        "$(awk -v a="$given" -v b="$ours" 'BEGIN { printf "%.1f", a / b }')"
}
