#!/bin/sh
# Interpreter speed against LinuxCNC's standalone rs274 (Debian package linuxcnc-uspace) on
# the same programs with cutting off: an arc/line program and a milling body (pockets,
# contours, drilling moves as G00/G01/G02/G03), each repeated to BLOCKS blocks, written with
# decimal points. The engine's figures are CPU seconds of load, preparation (the reset's
# pre-scan) and run; rs274's are the CPU seconds of its whole run (it prepares nothing).
#
#   bench/vs_rs274.sh [build folder] [blocks] [dump folder]
#
# With a dump folder, the engine's run of each program is dumped there (motion records,
# run totals, extents, messages) for comparing two builds with cmp.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../build}
blocks=${2:-1000000}
dumps=${3:-}
# VS_RS274_PROGRAMS=<folder> keeps the generated programs there (for profiling).
if [ -n "${VS_RS274_PROGRAMS:-}" ]; then
    work=$VS_RS274_PROGRAMS
    mkdir -p "$work"
else
    work=$(mktemp -d "${TMPDIR:-/tmp}/vs_rs274.XXXXXX")
    trap 'rm -rf "$work"' EXIT
fi
definition=$here/../tests/data/fanuc_mill.mch

# The arc/line pattern: a closed loop of lines and quarter arcs, a full circle and a Z step.
arc_line() {
    cat <<'EOF'
G01 X10. Y0. Z-1. F1000.
G03 X20. Y10. I0. J10.
G01 X20. Y20.
G03 X10. Y30. I-10. J0.
G01 X0. Y30.
G03 X-10. Y20. I0. J-10.
G01 X-10. Y10.
G03 X0. Y0. I10. J0.
G02 X0. Y0. I0. J5.
G01 Z-2.
EOF
}

# The milling body: a rectangular pocket cleared in passes, its contour with corner arcs,
# and a row of drilled holes.
milling_body() {
    cat <<'EOF'
G00 Z5.
G00 X5. Y5.
G01 Z-3. F300.
G01 X45. F1200.
G01 Y10.
G01 X5.
G01 Y15.
G01 X45.
G01 Y20.
G01 X5.
G01 Y25.
G01 X45.
G01 Y30.
G01 X5.
G01 Y35.
G01 X45.
G01 Y40.
G01 X5.
G01 Y45.
G01 X45.
G00 Z5.
G00 X0. Y5.
G01 Z-3. F300.
G01 Y45. F1000.
G02 X5. Y50. R5.
G01 X45.
G02 X50. Y45. R5.
G01 Y5.
G02 X45. Y0. R5.
G01 X5.
G02 X0. Y5. I0. J5.
G00 Z5.
G00 X10. Y60.
G01 Z-10. F200.
G00 Z2.
G00 X20.
G01 Z-10.
G00 Z2.
G00 X30.
G01 Z-10.
G00 Z2.
G00 X40.
G01 Z-10.
G00 Z5.
G00 X25. Y25.
G01 Z-4. F300.
G03 X25. Y25. I0. J-6.
G00 Z5.
EOF
}

# Header lines + the pattern repeated to the block count + the end. The engine's fixture
# machine is metric and knows no G21; rs274 is told the units.
program() {
    pattern=$1 header=$2 out=$3
    awk -v n="$blocks" -v header="$header" -v pat="$pattern" '
        BEGIN {
            while ((getline line < pat) > 0) lines[c++] = line
            printf "%s", header; written = split(header, h, "\n") - 1
            for (i = 0; written < n - 1; ++i) { print lines[i % c]; ++written }
            print "M30"
        }' </dev/null >"$out"
}

arc_line >"$work/arc_line.pat"
milling_body >"$work/milling.pat"

engine=$build/bench/bench_nc_run
echo "load: $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) CPUs; $blocks blocks"
for name in arc_line milling; do
    program "$work/$name.pat" "G17 G90 G00 X0. Y0. Z5.
" "$work/$name.nc"
    program "$work/$name.pat" "G21 G17 G90 G00 X0. Y0. Z5.
" "$work/$name.ngc"
    dump=""
    [ -n "$dumps" ] && mkdir -p "$dumps" && dump="$dumps/$name.dump"
    echo "== $name"
    printf 'engine: '
    "$engine" "$definition" "$work/$name.nc" $dump
    if command -v rs274 >/dev/null 2>&1; then
        # rs274 reads the program and prints its canonical calls; -n 0: no prompts
        /usr/bin/time -f "rs274: %U s user + %S s system, peak %M kB" \
            rs274 -n 0 "$work/$name.ngc" /dev/null </dev/null >/dev/null 2>"$work/rs274.err" || true
        tail -n 1 "$work/rs274.err"
        user_sys=$(tail -n 1 "$work/rs274.err" | awk '{print $2 + $6}')
        awk -v n="$blocks" -v s="$user_sys" 'BEGIN { if (s > 0) printf "rs274: %.0f blocks/s\n", n / s }'
    else
        echo "rs274: not installed (apt-get install linuxcnc-uspace)"
    fi
done
