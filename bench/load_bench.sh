#!/usr/bin/env bash
# `vorn load` against `vorn dump` on the dump of a rule index of N rules
# (default 250,000, 500,000 and 1,000,000 three-line rules): CPU seconds
# (user + system) and peak memory of each, and whether the index comes back
# byte for byte. The load is to take time linear in the size of its JSON.
#   bench/load_bench.sh [RULES...]     (VORN=path/to/vorn, default out/native/vorn)
set -euo pipefail
cd "$(dirname "$0")/.."
vorn=$(realpath "${VORN:-out/native/vorn}")
[ $# -gt 0 ] || set -- 250000 500000 1000000
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cd "$dir"
printf '| Rules | JSON MB | dump CPU s | load CPU s | load ÷ dump | load µs a rule | load peak MiB | same bytes |\n'
printf '|---|---|---|---|---|---|---|---|\n'
for n in "$@"; do
  awk -v n="$n" 'BEGIN { for (i = 1; i <= n; i++) printf "Rule %d\r\nIf a Then b\r\nEndRule\r\n", i }' >r.rul
  "$vorn" renumber r.rul >/dev/null
  /usr/bin/time -f '%U %S %M' -o dump.t "$vorn" dump r.siz >r.json
  /usr/bin/time -f '%U %S %M' -o load.t "$vorn" load r.json back.siz
  cmp -s r.siz back.siz && same=yes || same=NO
  read -r du ds _ <dump.t
  read -r lu ls lm <load.t
  awk -v n="$n" -v b="$(stat -c %s r.json)" -v d="$du+$ds" -v l="$lu+$ls" -v m="$lm" -v s="$same" \
    'BEGIN { split(d, x, "+"); split(l, y, "+"); dc = x[1] + x[2]; lc = y[1] + y[2];
             printf "| %d | %.1f | %.2f | %.2f | %.1f | %.2f | %d | %s |\n",
                    n, b / 1e6, dc, lc, lc / (dc > 0 ? dc : 0.01), lc * 1e6 / n, m / 1024, s }'
done
