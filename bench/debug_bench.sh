#!/usr/bin/env bash
# "&Debug" in the real workbench under Wine, beside `vorn check`, on rule bases
# of 2,000, 20,000 and 100,000 rules (about 95 bytes a rule, one rule in four
# with findings, 1.6 lines a rule). vs_debug_bench drives vornstudio.exe from
# another process: About box, Open VORN Project through the open dialog,
# Debug, "Ok"; it times the run from "Ok" to "Debug Finalitzat", while a
# thread of its own sends the frame one message after another and keeps the
# longest wait for an answer. The lines of "Debug Errors" must match the
# output of `vorn check` on the same files: their count, the first and last
# fifty and a thousand between them.
#
#   bench/debug_bench.sh [RULES...]      default: 2000 20000 100000
#   VORNSTUDIO_EXE=other.exe bench/debug_bench.sh 2000
#
# Targets: 20,000 rules under 2 s, 100,000 rules under 10 s; the script fails
# when one is missed or when the lines differ.
#
# Figures (wine-8.0 on Xvfb, 2 cores shared with other builds; seconds, the
# range of five runs; `vorn check` as a whole process, its lines written to
# a file):
#
#   rules    MB    lines    vorn check   Debug        longest wait for an answer
#   2000     0.19    3252   0.03-0.12    0.05-0.20    0.02-0.09
#   20000    1.94   32502   0.03-0.17    0.13-0.32    0.03-0.06
#   100000   9.76  162502   0.07-0.20    1.08-2.35    0.04-0.10
#
# Before, with a repaint of the list at every line and no answer until the
# run ended: 2000 rules 18.8 s, 20000 rules 299 s (VORNSTUDIO_EXE set to
# that build).
set -euo pipefail
cd "$(dirname "$0")/.."

if [ "${1:-}" != --inside ]; then
    bash scripts/setup.sh
    cmake --preset native >/dev/null
    cmake --build --preset native -j2 --target vorn
    cmake --preset win64 >/dev/null
    cmake --build --preset win64 -j2 --target vornstudio vs_debug_bench
    source scripts/wine-env.sh
    bash scripts/wine-prefix.sh
    exec xvfb-run -a -s "-screen 0 1280x1024x24" bash "$0" --inside "$@"
fi
shift

source scripts/wine-env.sh
"$WINESERVER" -p
trap '"$WINESERVER" -k || true' EXIT
exe=$("$WINE64" winepath -w "${VORNSTUDIO_EXE:-out/win64/vornstudio.exe}" 2>/dev/null)
driver=out/win64/bench/win32/vs_debug_bench.exe
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(2000 20000 100000)
now() { date +%s.%N; }
since() { awk -v a="$1" -v b="$(now)" 'BEGIN { printf "%.3f", b - a }'; }

fail=0
table="rules    MB    lines    vorn check   Debug   longest wait"
for n in "${sizes[@]}"; do
    dir=out/bench-debug/$n
    rm -rf "$dir"
    mkdir -p "$dir"
    mb=$("$WINE64" "$driver" make "out\\bench-debug\\$n" "$n" | awk '{print $3}')

    t0=$(now)
    (cd "$dir" && ../../native/vorn check bench.vrn >vorn.lines) || [ $? -eq 1 ]
    vorn=$(since "$t0")

    # The desktop process that the first window starts keeps the output it
    # was given: a file, not a pipe that would never close.
    "$WINE64" "$driver" run "$exe" "out\\bench-debug\\$n" "out\\bench-debug\\$n\\sample.lines" \
        >"$dir/run.txt" 2>&1 || { cat "$dir/run.txt"; fail=1; continue; }
    grep -v '^wine: ' "$dir/run.txt" | tr -d '\r'
    echo "vorn check: $vorn s"
    debug=$(awk '/^filled in/ {print $3}' "$dir/run.txt")
    lines=$(awk '/^filled in/ {print $5}' "$dir/run.txt")
    wait=$(awk '/^answered/ {print $(NF - 1)}' "$dir/run.txt")

    want=$(wc -l <"$dir/vorn.lines")
    if [ "$lines" != "$want" ] || ! awk '
        NR == FNR { line[FNR] = $0; next }
        { i = index($0, "\t"); if (line[substr($0, 1, i - 1)] != substr($0, i + 1)) bad++ }
        END { exit bad > 0 }' "$dir/vorn.lines" "$dir/sample.lines"; then
        echo "$n rules: the lines of Debug Errors differ from vorn check ($lines, $want)"
        fail=1
    fi
    limit=
    [ "$n" = 20000 ] && limit=2
    [ "$n" = 100000 ] && limit=10
    if [ -n "$limit" ] && awk -v t="$debug" -v l="$limit" 'BEGIN { exit !(t >= l) }'; then
        echo "$n rules: $debug s, the target is under $limit s"
        fail=1
    fi
    table+=$(printf '\n%-8s %-5s %7s   %8.2f   %7.2f   %6s' "$n" "$mb" "$lines" "$vorn" "$debug" "$wait")
done
echo
echo "$table"
exit $fail
