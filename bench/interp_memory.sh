#!/bin/sh
# Memory of the interpreter as the program grows: the arc/line and milling programs of
# bench/vs_rs274.sh at each block count (1,000,000 and 4,000,000 by default), run with
# cutting off, each line the engine's peak above the idle engine (and after the load and the
# preparation) beside rs274's peak. Memory above idle should stay within 32 MB at 1M blocks
# and not grow from 1M to 4M. Under heaptrack (when installed) the arc/line run of each
# count also lists the largest peak consumers, which say where the memory goes.
#
#   bench/interp_memory.sh [build folder] [block counts ...]
set -eu
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../build}" && pwd)
[ $# -gt 0 ] && shift
counts=${*:-1000000 4000000}
work=$(mktemp -d "${TMPDIR:-/tmp}/interp_memory.XXXXXX")
trap 'rm -rf "$work"' EXIT

for blocks in $counts; do
    VS_RS274_PROGRAMS=$work/programs sh "$here/vs_rs274.sh" "$build" "$blocks" >"$work/out.txt"
    # "== name", the engine's line, rs274's lines: one summary line per program
    awk -v n="$blocks" '
        /^== / { name = $2 }
        /^engine:/ {
            match($0, /peak [0-9.]+ MB above idle [0-9.]+ MB \(loaded [0-9.]+, prepared [0-9.]+\)/)
            engine = substr($0, RSTART, RLENGTH)
        }
        /^rs274: .* peak/ { rs = $(NF - 1) " " $NF }
        /^rs274: not installed/ { rs = "not installed" }
        /^rs274: .*blocks\/s/ || /^rs274: not installed/ {
            printf "%8d %-9s engine %s | rs274 peak %s\n", n, name, engine, rs
        }' "$work/out.txt"
    if command -v heaptrack >/dev/null 2>&1 && command -v heaptrack_print >/dev/null 2>&1; then
        heaptrack -o "$work/arc_line" "$build/bench/bench_nc_run" "$here/../tests/data/fanuc_mill.mch" \
            "$work/programs/arc_line.nc" >/dev/null 2>&1 || true
        heaptrack_print --print-peaks 1 --print-allocators 0 --print-temporary 0 --print-leaks 0 -n 5 \
            "$work"/arc_line.*zst 2>/dev/null |
            awk '/peak memory consumed over/ { size = $1; getline; printf "         heap peak %8s  %s\n", size, $0 }'
        rm -f "$work"/arc_line.*zst
    fi
done
