#!/usr/bin/env bash
# Builds the libFuzzer harnesses (preset fuzz) and runs each for SECONDS
# (default 20) on its corpus: first the stored crash corpus
# (tests/fuzz/crashes/<harness>/) is replayed, then the harness fuzzes from
# the seeds its writers make. Fails on any crash, leak, undefined behaviour
# or hang.
#   scripts/fuzz.sh [SECONDS] [HARNESS...]
#   FUZZ_RUNS=N scripts/fuzz.sh 0 HARNESS   runs N inputs instead of a time
# The corpus grows in out/fuzz/corpus/<harness>/ from run to run; a failing
# input is left in out/fuzz/artifacts/<harness>/, to be kept as
# tests/fuzz/crashes/<harness>/<name> once the fault is mended.
set -euo pipefail
cd "$(dirname "$0")/.."
secs=${1:-20}
shift || true
all=(vrn lse fac names siz tol dde renumber checker json items generate)
harnesses=("${all[@]}")
[ $# -gt 0 ] && harnesses=("$@")

cmake --preset fuzz >/dev/null
if ! cmake --build --preset fuzz -j2 >out/fuzz/build.log 2>&1; then
  cat out/fuzz/build.log
  exit 1
fi
bin=out/fuzz/tests/fuzz
dict=tests/fuzz/vorn.dict
rm -rf out/fuzz/seeds
"$bin/vs_fuzz_seeds" out/fuzz/seeds "$dict"

# An allocation a damaged count asks for beyond the RSS limit is a failure too.
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
failed=0
for h in "${harnesses[@]}"; do
  log=out/fuzz/logs/$h.log
  mkdir -p out/fuzz/logs "out/fuzz/corpus/$h" "out/fuzz/artifacts/$h"
  : >"$log"
  mapfile -t crashes < <(find "tests/fuzz/crashes/$h" -type f ! -name .gitkeep 2>/dev/null | sort)
  if [ ${#crashes[@]} -gt 0 ]; then
    if ! "$bin/fuzz_$h" -timeout=10 "${crashes[@]}" >"$log" 2>&1; then
      echo "fuzz: $h FAILED replaying its crash corpus (see $log)"
      failed=1
      continue
    fi
  fi
  # renumber checks each input against the numbering done change by change,
  # whose time grows with the square of the input: small inputs keep it near
  # a thousand runs a second, and every buffer of the file numbering (16, 37
  # and 200 bytes, and the whole) is still crossed.
  extra=()
  [ "$h" = renumber ] && extra=(-max_len=512)
  limit=(-max_total_time="$secs")
  [ -n "${FUZZ_RUNS:-}" ] && limit=(-runs="$FUZZ_RUNS")
  start=$(date +%s)
  if "$bin/fuzz_$h" "${limit[@]}" "${extra[@]}" -timeout=10 -rss_limit_mb=2560 -dict="$dict" -print_final_stats=1 \
       -artifact_prefix="out/fuzz/artifacts/$h/" "out/fuzz/corpus/$h" "out/fuzz/seeds/$h" \
       >>"$log" 2>&1; then
    result=ok
  else
    result=FAILED
    failed=1
  fi
  runs=$(awk '/stat::number_of_executed_units/ {print $2}' "$log" | tail -1)
  corpus=$(find "out/fuzz/corpus/$h" -type f | wc -l)
  echo "fuzz: $h ${runs:-?} runs in $(( $(date +%s) - start )) s, ${#crashes[@]} stored crashes replayed, corpus $corpus files: $result"
  [ $result = ok ] || tail -n 40 "$log"
done
exit $failed
