#!/usr/bin/env bash
# A keystroke in the coloured editor under Wine, on rule bases of 20,000 and
# 100,000 rules (vs_debug_bench make writes them: about 95 bytes and 6.75
# lines a rule). vs_keystroke_bench loads the rules file into the control the
# workbench makes, puts the caret in the middle of the text and sends keys
# one at a time (characters of "If x Then", backspaces, line breaks), each
# timed until the control has recoloured and painted. The same keys go to a
# bare RichEdit without colouring, which is what Wine's control costs by
# itself.
#
#   bench/keystroke_bench.sh [RULES...]      default: 20000 100000
#
# Target: a keystroke at most 16 ms in the 100,000-rule file; the script
# fails when the median of every key is above it. Figures: docs/performance.md.
set -euo pipefail
cd "$(dirname "$0")/.."

if [ "${1:-}" != --inside ]; then
    cmake --preset win64 >/dev/null
    cmake --build --preset win64 -j2 --target vs_keystroke_bench vs_debug_bench
    source scripts/wine-env.sh
    bash scripts/wine-prefix.sh
    exec xvfb-run -a -s "-screen 0 1280x1024x24" bash "$0" --inside "$@"
fi
shift

source scripts/wine-env.sh
"$WINESERVER" -p
trap '"$WINESERVER" -k || true' EXIT
bench=out/win64/bench/win32/vs_keystroke_bench.exe
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(20000 100000)
fail=0
for n in "${sizes[@]}"; do
    dir=out/bench-keys/$n
    rm -rf "$dir"
    mkdir -p "$dir"
    "$WINE64" out/win64/bench/win32/vs_debug_bench.exe make "out\\bench-keys\\$n" "$n" >/dev/null
    for kind in coloured bare; do
        # A file, not a pipe: the desktop process keeps the output it was given.
        "$WINE64" "$bench" "out\\bench-keys\\$n\\bench.rul" 100 "$kind" >"$dir/$kind.txt" 2>&1
        echo "== $n rules, $kind"
        grep -v '^wine: ' "$dir/$kind.txt" | tr -d '\r'
    done
    median=$(awk '/^every key/ {print $6}' "$dir/coloured.txt")
    if [ "$n" = 100000 ] && awk -v m="$median" 'BEGIN { exit !(m > 16) }'; then
        echo "$n rules: a keystroke takes $median ms (median), the target is at most 16 ms"
        fail=1
    fi
done
exit $fail
