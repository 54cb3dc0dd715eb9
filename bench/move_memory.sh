#!/bin/sh
# Peak memory of long cutting runs through txshell as a batch user runs them: the example
# job's ball end mill finishes its 100 x 80 x 30 box over a gently waved surface in raster
# rows of 500 moves, once with 100,000 moves and once with 1,000,000 (or the counts given),
# the cut volume per move kept as for the example job. Under heaptrack (when installed) each
# line gives the peak heap; otherwise the peak resident set of /usr/bin/time.
#
# Two programs per count. "raster" spreads the moves over one pass, so the denser rows pass
# each tile more often: the tile stock keeps each board's outline, not every height an
# earlier pass left on it, so its bars grow with the surface detail only. "layered" repeats
# the first count's raster in passes 0.1 mm apart down to the same surface: every move
# cuts, the stock ends with one raster's detail, so what the longer run holds beyond the
# shorter is the run's own per-move stores (motion records, tool path, tool circles,
# cutting graph, program text), which are bounded.
#
# The last line of each program gives its last count's peak as a multiple of its first
# count's, against the bound the run keeps: 1.5 times.
#
#   bench/move_memory.sh [build folder] [moves ...]
set -eu
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../build}" && pwd)
[ $# -gt 0 ] && shift
[ $# -gt 0 ] || set -- 100000 1000000
shell=$build/shell/txshell
work=$(mktemp -d "${TMPDIR:-/tmp}/move_memory.XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir -m 700 "$work/runtime"
cp "$here/../examples/job.mch" "$here/../examples/job.tol" "$work/"

# The raster of the end-to-end benchmark: rows of 499 moves plus the step to the next row,
# the moves shared out over the given number of passes, each 0.1 mm above the next.
raster() {
    awk -v moves="$1" -v passes="$2" 'BEGIN {
        per = 499; rows = int(moves / passes / (per + 1)); if (rows < 2) rows = 2
        top = 30; pi2 = 6.283185307179586
        printf "O2000\nG90 G17 G54\nT2 M06\n"
        for (pass = passes - 1; pass >= 0; --pass) {
            lift = pass * 0.1
            printf "G00 X0. Y0.\nG00 Z%.3f\nG01 Z%.3f F2000.\n", top + 5, z(0, 0) + lift
            for (row = 0; row < rows; ++row) {
                y = row * 80 / (rows - 1)
                if (row > 0) { x = row % 2 ? 100 : 0; printf "G01 Y%.3f Z%.3f\n", y, z(x, y) + lift }
                for (i = 1; i <= per; ++i) {
                    t = i / per; x = (row % 2 ? 1 - t : t) * 100
                    printf "X%.3f Z%.3f\n", x, z(x, y) + lift
                }
            }
            printf "G00 Z%.3f\n", top + 5
        }
        printf "M30\n"
    }
    function z(x, y) { return top - 1 - 0.5 * sin(pi2 * x / 50) * cos(pi2 * y / 40) }'
}

# measure <name> <moves> <passes>: one line with the peak of that program's run.
measure() {
    name=$1$2
    raster "$2" "$3" >"$work/$name.nc"
    printf 'LOADMACHINE job.mch\nLOADTOOLSET job.tol\nLOADBOXMATERIAL 100 80 30\nCUTVOLUME on\nCUT %s.nc\nEXIT\n' \
        "$name" >"$work/$name.txb"
    start=$(date +%s.%N)
    if command -v heaptrack >/dev/null 2>&1 && command -v heaptrack_print >/dev/null 2>&1; then
        (cd "$work" && XDG_RUNTIME_DIR=$work/runtime heaptrack -o "$work/$name" "$shell" -qor_%_ -batchmode \
            -batch "$name.txb" >/dev/null 2>&1) || true
        peak=$(heaptrack_print "$work/$name".*zst 2>/dev/null | sed -n 's/^peak heap memory consumption: //p')
    else
        peak=$( (cd "$work" && XDG_RUNTIME_DIR=$work/runtime /usr/bin/time -f '%M kB resident' "$shell" \
            -qor_%_ -batchmode -batch "$name.txb" 2>&1 >/dev/null) | tail -1)
    fi
    end=$(date +%s.%N)
    printf '%-8s %8s moves  peak %-14s %7.1f s\n' "$1" "$2" "$peak" "$(echo "$end - $start" | bc)"
    last_kb=$(kilobytes "$peak")
}

# kilobytes <peak>: heaptrack's "82.4M" (B, K, M or G) or time's "84412 kB resident" in kB.
kilobytes() {
    echo "$1" | awk '{ n = $1 + 0; u = $2 == "kB" ? "K" : substr($1, length($1))
        print u == "G" ? n * 1048576 : u == "M" ? n * 1024 : u == "B" ? n / 1024 : n }'
}

# program <name> <passes of each count ...>: measures each count, then its ratio line.
program() {
    prog=$1
    shift
    first_kb=
    for moves in $counts; do
        measure "$prog" "$moves" "$1"
        shift
        [ -n "$first_kb" ] || first_kb=$last_kb
    done
    awk -v n="$prog" -v a="$first_kb" -v b="$last_kb" -v f="$first" -v l="$moves" 'BEGIN {
        if (a > 0) printf "%-8s %8s moves  peak %.2fx that of %s moves (bound 1.5x)\n", n, l, b / a, f }'
}

first=$1
counts="$*"
ones= layers=
for moves in $counts; do
    ones="$ones 1"
    layers="$layers $((moves / first > 0 ? moves / first : 1))"
done
program raster $ones
program layered $layers
