#!/usr/bin/env bash
# Builds everything and runs every test: the native suite, the same suite under
# ASan and UBSan, each fuzzing harness for 20 s, then the Win32 suite under
# wine64 on a virtual display, then the 32-bit build (build only).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
# Sources that drift from .clang-format fail the run (scripts/format.sh mends them).
bash scripts/format.sh --check
mkdir -p out
log=out/test-summary.log
: > "$log"

cmake --preset native >/dev/null
cmake --build --preset native
ctest --preset native -j2 | tee -a "$log"

# The same tests once more under the sanitizers; counted apart below, so the
# total stays the number of distinct tests.
cmake --preset asan >/dev/null
cmake --build --preset asan
ctest --preset asan -j2 | tee out/test-asan.log
asan=$(awk '/tests failed out of/ {n += $NF} END {print n + 0}' out/test-asan.log)

# The 32-bit build is build-only (its programs, not the tests it cannot run):
# it runs beside the fuzzing, which keeps one core busy at a time.
(cmake --preset win32 -DBUILD_TESTING=OFF >/dev/null && cmake --build --preset win32 -j1) \
  >out/win32-build.log 2>&1 &
win32_build=$!

bash scripts/fuzz.sh 20

cmake --preset win64 >/dev/null
cmake --build --preset win64
# Done before the Win32 suite, whose windows want the machine to themselves.
if ! wait "$win32_build"; then
  cat out/win32-build.log
  echo "test: the 32-bit build failed"
  exit 1
fi
source scripts/wine-env.sh
bash scripts/wine-prefix.sh
# One wineserver for the whole run, so each test program starts quickly.
xvfb-run -a -s "-screen 0 1280x1024x24" bash -c '
  set -o pipefail
  "$WINESERVER" -p
  # The first window of a session starts the desktop process, which would
  # hold the output pipe of whatever started it: start it here, detached.
  "$WINE64" out/win64/tests/vs_win32_tests.exe --gtest_filter=Workbench.StartUpGraysEveryGroup \
    >/dev/null 2>&1 || true
  rc=0
  ctest --preset win64 | tee -a '"$log"' || rc=$?
  "$WINESERVER" -k || true
  exit $rc
'

# A project the workbench saved under Wine, read back by the native `vorn`
# (skipped in the first native run, before the Win32 suite had saved it).
VS_WINE_REQUIRED=1 ctest --preset native -R VornWine

total=$(awk '/tests failed out of/ {n += $NF} END {print n + 0}' "$log")
echo "sanitizers: the $asan native tests passed again under ASan and UBSan"
echo "test: $total passed, 0 failed"
