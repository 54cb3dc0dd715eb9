#!/bin/sh
# Peak memory of long cutting runs through txshell as a batch user runs them: the example
# job's ball end mill finishes its 100 x 80 x 30 box over a gently waved surface in raster
# rows of 500 moves, once with 100,000 moves and once with 1,000,000 (or the counts given),
# the cut volume per move kept as for the example job. Under heaptrack (when installed) each
# line gives the peak heap; otherwise the peak resident set of /usr/bin/time.
#
# Two programs per count. "raster" spreads the moves over one pass, so the denser rows leave
# more surface detail in the tile stock and its bars grow with it. "layered" repeats the
# first count's raster in passes 0.1 mm apart down to the same surface: every move cuts,
# the stock ends with one raster's detail, so what the longer run holds beyond the shorter
# is the run's own per-move stores (motion records, tool path, tool circles, cutting graph,
# program text), which are bounded.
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
}

base=$1
for moves in "$@"; do
    measure raster "$moves" 1
done
for moves in "$@"; do
    measure layered "$moves" $((moves / base > 0 ? moves / base : 1))
done
