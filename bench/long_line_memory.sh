#!/bin/sh
# Peak memory of a CUT of a program whose one line holds a 100 MB comment, and of one whose
# line holds 100 MB of words (refused as longer than the block buffer), through txshell as a
# batch user runs it, against the idle engine (a program of one block). Each run should stay
# within three times the line's bytes above the idle engine: the program's bytes are held
# once, and no wide copy of the whole line is made.
#
#   bench/long_line_memory.sh [build folder] [line megabytes]
set -eu
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../build}" && pwd)
megabytes=${2:-100}
shell=$build/shell/txshell
work=$(mktemp -d "${TMPDIR:-/tmp}/long_line_memory.XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir -m 700 "$work/runtime"
cp "$here/../examples/job.mch" "$here/../examples/job.tol" "$work/"

printf 'O1000\nM30\n' >"$work/idle.nc"
{
    printf 'O1000\nG90 G00 X-20. Y40. Z40.\nG01 X-10. F600. ('
    head -c $((megabytes * 1000000)) /dev/zero | tr '\0' 'C'
    printf ') Y30.\nM30\n'
} >"$work/line.nc"
{
    printf 'O1000\nG90 G00 X-20. Y40. Z40.\nG01 X-10. F600. '
    head -c $((megabytes * 1000000 / 3)) /dev/zero | tr '\0' 'X' | sed 's/X/X1./g'
    printf '\nY30.\nM30\n'
} >"$work/words.nc"

for name in idle line words; do
    printf 'LOADMACHINE job.mch\nLOADTOOLSET job.tol\nLOADBOXMATERIAL 100 80 30\nCUT %s.nc\nEXIT\n' "$name" \
        >"$work/$name.txb"
    start=$(date +%s.%N)
    peak=$( (cd "$work" && XDG_RUNTIME_DIR=$work/runtime XDG_DATA_HOME=$work /usr/bin/time -f '%M' "$shell" -qor_%_ \
        -batchmode -batch "$name.txb" 2>&1 >/dev/null) | tail -1)
    end=$(date +%s.%N)
    printf '%-5s peak %8d kB resident %6.1f s\n' "$name" "$peak" "$(echo "$end - $start" | bc)"
done
