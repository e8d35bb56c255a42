#!/usr/bin/env bash
# Builds everything and runs every test: the native suite, then the Win32 suite
# under wine64 on a virtual display, then the 32-bit build (build only).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh

cmake --preset native >/dev/null
cmake --build --preset native
ctest --preset native

cmake --preset win64 >/dev/null
cmake --build --preset win64
source scripts/wine-env.sh
mkdir -p "$WINEPREFIX"
# One wineserver for the whole run, so each test program starts in about a second.

xvfb-run -a -s "-screen 0 1280x1024x24" bash -c '
  set -e
  "$WINESERVER" -p
  "$WINE64" wineboot -i >/dev/null 2>&1 || true
  rc=0
  ctest --preset win64 || rc=$?
  "$WINESERVER" -k || true
  exit $rc
'

cmake --preset win32 >/dev/null
cmake --build --preset win32
echo "test: all suites passed"
