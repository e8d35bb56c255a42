#!/usr/bin/env bash
# Installs what is missing, builds the workbench and starts it in out/workspace
# (its working directory: toolfile.tol and temp/ live there). On a machine
# without a display it runs on a virtual one, saves a screenshot to
# out/screenshot.png and stops.
#   scripts/start.sh examples/plant   also writes the plant example's project files for
#                                     Wine when they are missing (or were written for
#                                     vorn or another place), builds the compiler driver
#                                     and the tool stand-ins and, when out/workspace has
#                                     none, writes tool settings for them
#                                     (examples/plant/README.md)
#   scripts/start.sh examples/plant --rewrite
#                                     writes the example's project files anew, dropping
#                                     what was changed in them
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
example=""
rewrite=""
usage() {
  echo "usage: scripts/start.sh [examples/plant [--rewrite]]" >&2
  exit 2
}
case "${1:-}" in
  "") ;;
  examples/plant | examples/plant/ | plant) example=plant ;;
  *) usage ;;
esac
case "${2:-}" in
  "") ;;
  --rewrite) [ -n "$example" ] && rewrite=1 || usage ;;
  *) usage ;;
esac
[ $# -le 2 ] || usage
bash scripts/setup.sh
cmake --preset win64 >/dev/null
targets=(vornstudio vorn)
[ -n "$example" ] && targets+=(vornbcc bcc32 brc32)
cmake --build --preset win64 --target "${targets[@]}"
source scripts/wine-env.sh
bash scripts/wine-prefix.sh
mkdir -p out/workspace
if [ -n "$example" ]; then
  # A path of the clone as the workbench under Wine names it.
  z() { printf 'Z:%s' "$(printf '%s' "$root/$1" | tr / '\\\\')"; }
  # The project as the workbench last saved it is kept: only a project that is
  # missing, or names its files for vorn or another place, is written.
  vrn=examples/plant/plant.vrn
  if [ -n "$rewrite" ] || ! grep -qaF "$(z examples/plant)\\" "$vrn" 2>/dev/null; then
    examples/make-plant.sh --wine
  else
    echo "start: the example's project files are kept ($vrn; --rewrite writes them anew)"
  fi
  tol=out/workspace/toolfile.tol
  if [ ! -f "$tol" ]; then
    # Four 255-byte fields (VORN Path, compiler utility, compiler include,
    # compiler path), then the list of known utilities.
    field() {
      printf '%s' "$1"
      head -c $((255 - ${#1})) /dev/zero
    }
    {
      field "$(z runtime)"
      field "$(z out/win64/vornbcc.exe)"
      field "$(z runtime)"
      field "$(z out/win64/tools)"
      field "$(z out/win64/vornbcc.exe)"
    } > "$tol"
    echo "start: tool settings for the example written to $tol"
  fi
  echo "start: in the workbench, VORN Project > Open VORN: $(z examples/plant/plant.vrn)"
fi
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
