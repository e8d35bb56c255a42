#!/usr/bin/env bash
# Screenshots of the real workbench under Wine on a virtual display, into
# docs/screenshots/: the frame with its toolbar, a project with its system,
# rules and the findings of "&Debug", the rules in the coloured editor with a
# finding marked, and the Facts Base dialog. vs_shots
# (tools/win32) drives vornstudio.exe from another process and says when a
# scene is ready.
#
# The toolbar exists only off the NT family of Windows, and Wine reports NT:
# for these pictures Wine tells vornstudio.exe alone that it runs on
# Windows 98 (a setting of the prefix, removed afterwards).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

if [ "${1:-}" != --inside ]; then
    bash scripts/setup.sh
    cmake --preset win64 >/dev/null
    cmake --build --preset win64 -j2 --target vornstudio vs_shots
    source scripts/wine-env.sh
    bash scripts/wine-prefix.sh
    exec xvfb-run -a -s "-screen 0 1280x1024x24" bash "$0" --inside
fi

source scripts/wine-env.sh
"$WINESERVER" -p
key='HKCU\Software\Wine\AppDefaults\vornstudio.exe'
cleanup() {
    "$WINE64" reg delete "$key" /f >/dev/null 2>&1 || true
    "$WINESERVER" -k || true
}
trap cleanup EXIT
"$WINE64" reg add "$key" /v Version /d win98 /f >/dev/null 2>&1

work=out/shots
rm -rf "$work"
mkdir -p "$work" docs/screenshots
driver=out/win64/tools/win32/vs_shots.exe
"$WINE64" "$driver" make "$work"
exe=$("$WINE64" winepath -w out/win64/vornstudio.exe 2>/dev/null)
"$WINE64" "$driver" run "$exe" "$work" &
driver_pid=$!

taken=0
while kill -0 "$driver_pid" 2>/dev/null; do
    for ready in "$work"/*.ready; do
        [ -e "$ready" ] || continue
        name=$(basename "$ready" .ready)
        import -window root "docs/screenshots/$name.png"
        echo "screenshots: docs/screenshots/$name.png"
        rm -f "$ready"
        taken=$((taken + 1))
    done
    sleep 0.3
done
wait "$driver_pid"
[ "$taken" -eq 4 ] || { echo "screenshots: only $taken of 4 scenes" >&2; exit 1; }
