#!/bin/sh
# Peak memory of long cutting runs through txshell as a batch user runs them: the example
# job's ball end mill finishes its 100 x 80 x 30 box over a gently waved surface in raster
# rows of 500 moves, once with 100,000 moves and once with 1,000,000 (or the counts given),
# the cut volume per move kept as for the example job. Under heaptrack (when installed) each
# line gives the peak heap; otherwise the peak resident set of /usr/bin/time. The run's
# per-move stores and the program's text are bounded: what the longer run holds beyond the
# shorter is the tile stock's bars, which grow with the detail the denser rows leave.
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

# The raster of the end-to-end benchmark: rows of 499 moves plus the step to the next row.
raster() {
    awk -v moves="$1" 'BEGIN {
        per = 499; rows = int(moves / (per + 1)); if (rows < 2) rows = 2
        top = 30; pi2 = 6.283185307179586
        printf "O2000\nG90 G17 G54\nT2 M06\nG00 X0. Y0.\nG00 Z%.3f\nG01 Z%.3f F2000.\n", top + 5, z(0, 0)
        for (row = 0; row < rows; ++row) {
            y = row * 80 / (rows - 1)
            if (row > 0) { x = row % 2 ? 100 : 0; printf "G01 Y%.3f Z%.3f\n", y, z(x, y) }
            for (i = 1; i <= per; ++i) {
                t = i / per; x = (row % 2 ? 1 - t : t) * 100
                printf "X%.3f Z%.3f\n", x, z(x, y)
            }
        }
        printf "G00 Z%.3f\nM30\n", top + 5
    }
    function z(x, y) { return top - 1 - 0.5 * sin(pi2 * x / 50) * cos(pi2 * y / 40) }'
}

for moves in "$@"; do
    name=raster$moves
    raster "$moves" >"$work/$name.nc"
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
    printf '%8s moves  peak %-14s %7.1f s\n' "$moves" "$peak" "$(echo "$end - $start" | bc)"
done
