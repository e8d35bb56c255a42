#!/usr/bin/env bash
# Prepares the Wine prefix once: Wine's own set-up, then a virtual desktop, so
# that windows get captions and focus without a window manager and closing one
# does not wait for a window manager that never answers. The desktop setting
# takes effect from the next wineserver on, hence the restart.
set -euo pipefail
source "$(dirname "$0")/wine-env.sh"
marker="$WINEPREFIX/.vornstudio-ready"
[ -f "$marker" ] && exit 0
mkdir -p "$WINEPREFIX"
xvfb-run -a -s "-screen 0 1280x1024x24" bash -c '
  "$WINE64" wineboot -i >/dev/null 2>&1 || true
  "$WINE64" reg add "HKCU\\Software\\Wine\\Explorer" /v Desktop /d Default /f >/dev/null 2>&1
  "$WINE64" reg add "HKCU\\Software\\Wine\\Explorer\\Desktops" /v Default /d 1280x1024 /f >/dev/null 2>&1
  "$WINESERVER" -w
'
touch "$marker"
