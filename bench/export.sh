# shellcheck shell=bash
# A large export: 100,000 rows x 36 cells written through the sheet writer (SheetWriter
# with its .xlsx backend) and the same cells written with libxlsxwriter alone, in its
# constant-memory mode. Both sides are the same program (export_bench), one process per run,
# alternating sides run by run; each prints the time from its first cell to the file on disk
# and its process's peak resident memory (getrusage ru_maxrss). Nothing is subtracted: the
# memory both sides start with (Qt and the program's own libraries, shown as "idle") is in
# both figures.
#   export_time_ratio    session / library, medians of the runs' times
#   export_memory_ratio  session / library, medians of the runs' peak memory
# EXPORT_RUNS (default 5): runs per side; EXPORT_ROWS, EXPORT_COLUMNS: the sheet's size.
bench_export() {
    local runs=${EXPORT_RUNS:-5}
    local rows=${EXPORT_ROWS:-100000}
    local columns=${EXPORT_COLUMNS:-36}
    local work
    work=$(mktemp -d)
    # shellcheck disable=SC2064
    trap "rm -rf '$work'" EXIT

    local run side out
    "$BUILD_DIR/export_bench" idle "$work/files" "$rows" "$columns" > "$work/idle"
    for run in $(seq "$runs"); do
        # Alternate which side goes first, so neither always meets a cooler machine.
        local order=(library session)
        [ $((run % 2)) -eq 0 ] && order=(session library)
        for side in "${order[@]}"; do
            out=$("$BUILD_DIR/export_bench" "$side" "$work/files" "$rows" "$columns")
            rm -rf "$work/files"
            echo "$out" | sed -n 's/^seconds=//p' >> "$work/seconds_$side"
            echo "$out" | sed -n 's/^peak_rss_kb=//p' >> "$work/rss_$side"
            printf '  run %s %-8s %s s, peak %s KiB\n' "$run" "$side" \
                "$(echo "$out" | sed -n 's/^seconds=//p')" \
                "$(echo "$out" | sed -n 's/^peak_rss_kb=//p')"
        done
    done

    local idle t_session t_library m_session m_library
    idle=$(sed -n 's/^peak_rss_kb=//p' "$work/idle")
    t_session=$(median < "$work/seconds_session")
    t_library=$(median < "$work/seconds_library")
    m_session=$(median < "$work/rss_session")
    m_library=$(median < "$work/rss_library")
    printf '%s rows x %s cells, medians of %s runs each:\n' "$rows" "$columns" "$runs"
    printf '  export session     %6.2f s, peak %6s KiB\n' "$t_session" "$m_session"
    printf '  libxlsxwriter      %6.2f s, peak %6s KiB\n' "$t_library" "$m_library"
    awk -v i="$idle" -v s="$m_session" -v l="$m_library" 'BEGIN {
        printf "  idle (writes nothing)      peak %6d KiB; above it: session %d KiB, library %d KiB\n",
               i, s - i, l - i }'
    bench_figure export_time_ratio \
        "$(awk -v s="$t_session" -v l="$t_library" 'BEGIN { printf "%.2f", s / l }')"
    bench_figure export_memory_ratio \
        "$(awk -v s="$m_session" -v l="$m_library" 'BEGIN { printf "%.2f", s / l }')"
}
