# shellcheck shell=bash
# "Детальный отчет по рабочим" over the large plant's whole year of records, as the reports
# window makes it (report_bench, one process): the layout's dataset opened alone, then the
# pages prepared and laid out in the print preview. Medians of the runs.
#   report_pages       pages of the report
#   report_over_query  (query + pages) / query
# REPORT_RUNS (default 5): timed runs, after one untimed warm-up run.
# shellcheck disable=SC2034  # read by bench/run.sh
needs_db=1

bench_report() {
    local runs=${REPORT_RUNS:-5}
    local out query pages_ms pages
    out=$(QT_QPA_PLATFORM=offscreen "$BUILD_DIR/report_bench" "$SERVER" "$DB" "$runs")
    query=$(echo "$out" | awk '$1 == "QUERY_MS" { print $2 }' | median)
    pages_ms=$(echo "$out" | awk '$1 == "PAGES_MS" { print $2 }' | median)
    pages=$(echo "$out" | sed -n 's/^PAGES=//p')
    printf 'period %s - %s (before the second date), %s rows, %s pages; medians of %s runs:\n' \
        "$(echo "$out" | sed -n 's/^FROM=//p')" "$(echo "$out" | sed -n 's/^TO=//p')" \
        "$(echo "$out" | sed -n 's/^ROWS=//p')" "$pages" "$runs"
    printf '  query (statement and fetch)        %9.1f ms\n' "$query"
    printf '  pages (prepare and preview)        %9.1f ms\n' "$pages_ms"
    bench_figure report_pages "$pages"
    bench_figure report_over_query \
        "$(awk -v q="$query" -v p="$pages_ms" 'BEGIN { printf "%.2f", (q + p) / q }')"
}
