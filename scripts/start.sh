#!/usr/bin/env bash
# Installs what is missing, builds the workbench and starts it in out/workspace
# (its working directory: toolfile.tol and temp/ live there). On a machine
# without a display it runs on a virtual one, saves a screenshot to
# out/screenshot.png and stops.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
bash scripts/setup.sh
cmake --preset win64 >/dev/null
cmake --build --preset win64 --target vornstudio vorn
source scripts/wine-env.sh
bash scripts/wine-prefix.sh
mkdir -p out/workspace
exe="$root/out/win64/vornstudio.exe"
cd out/workspace

if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then
  exec "$WINE64" "$exe"
fi

shot="$root/out/screenshot.png"
export exe shot
xvfb-run -a -s "-screen 0 1280x1024x24" bash -c '
  "$WINE64" "$exe" &
  sleep 10
  import -window root "$shot"
  "$WINESERVER" -k || true
' >/dev/null 2>&1 || true
if [ -s "$shot" ]; then
  echo "start: no display here; the workbench ran on a virtual one: see $shot"
else
  echo "start: the workbench did not show a window" >&2
  exit 1
fi
