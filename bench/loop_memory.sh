#!/bin/sh
# Memory and time of runs that execute millions of blocks without a move, through txshell as
# a batch user runs them: the idle engine (a program of one block), the endless loops
# WHILE[#1EQ0]DO1 / #2=#2+1 / END1 and N10 GOTO10 (each ends at the run's bound of blocks
# without a move, with its message), a loop that moves back and forth for ever (ends at the
# bound of moves without new program text), a loop whose counter cannot be read (ends at the
# bound of errors without progress), and a finite loop of 1,000,000 passes of three blocks.
# Under heaptrack (when installed) each line gives the peak heap; otherwise the peak resident
# set of /usr/bin/time. The peak of a loop should stay within 32 MB of the idle engine's.
#
#   bench/loop_memory.sh [build folder]
set -eu
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../build}" && pwd)
shell=$build/shell/txshell
work=$(mktemp -d "${TMPDIR:-/tmp}/loop_memory.XXXXXX")
trap 'rm -rf "$work"' EXIT
cp "$here/../examples/job.mch" "$here/../examples/job.tol" "$work/"
# the user's settings of the runs switch the macro recorder on, the most a run may keep
mkdir -p "$work/data/txshell"
printf '<config><Common><MacroRecorder>1</MacroRecorder></Common></config>' >"$work/data/txshell/txshell2025.xml"

printf 'O1000\nM30\n' >"$work/idle.nc"
printf 'O1000\n#1=0\nWHILE[#1EQ0]DO1\n#2=#2+1\nEND1\nM30\n' >"$work/while.nc"
printf 'O1000\nN10 GOTO10\nM30\n' >"$work/goto.nc"
printf 'O1000\nG90 G00 X-20. Y40. Z40.\nN10 G00 X-10.\nX-20.\nGOTO10\nM30\n' >"$work/moving.nc"
printf 'O1000\nG90 G00 X-20. Y40. Z40.\n#1=0\nWHILE[#1LT10]DO1\nG00 X[-20.+#1]\n#1=#1+*1\nEND1\nM30\n' \
    >"$work/garbled.nc"
printf 'O1000\n#1=0\nWHILE[#1LT1000000]DO1\n#1=#1+1\nEND1\nM30\n' >"$work/finite.nc"

for name in idle while goto moving garbled finite; do
    printf 'LOADMACHINE job.mch\nLOADTOOLSET job.tol\nLOADBOXMATERIAL 100 80 30\nCUT %s.nc\nEXIT\n' "$name" \
        >"$work/$name.txb"
    # the batch's base project gives it its log, where the loop's messages land
    cp "$here/../examples/job.prjx" "$work/$name.prjx"
    start=$(date +%s.%N)
    if command -v heaptrack >/dev/null 2>&1 && command -v heaptrack_print >/dev/null 2>&1; then
        (cd "$work" && XDG_RUNTIME_DIR=$work XDG_DATA_HOME=$work/data heaptrack -o "$work/$name" "$shell" -qor_%_ -batchmode -batch \
            "$name.txb" >/dev/null 2>&1) || true
        peak=$(heaptrack_print "$work/$name".*zst 2>/dev/null | sed -n 's/^peak heap memory consumption: //p')
    else
        peak=$( (cd "$work" && XDG_RUNTIME_DIR=$work XDG_DATA_HOME=$work/data /usr/bin/time -f '%M kB resident' "$shell" -qor_%_ \
            -batchmode -batch "$name.txb" 2>&1 >/dev/null) | tail -1)
    fi
    end=$(date +%s.%N)
    printf '%-7s peak %-12s %6.1f s  %s\n' "$name" "$peak" "$(echo "$end - $start" | bc)" \
        "$(tail -n 1 "$work/$name.log" 2>/dev/null | tr -d '\r' || true)"
done
