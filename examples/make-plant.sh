#!/usr/bin/env bash
# Writes the plant example's project files into examples/plant for wherever
# the clone lies: the files name each other by absolute path.
#   examples/make-plant.sh          paths for vorn on this machine
#   examples/make-plant.sh --wine   paths for the workbench under Wine (Z:\...)
# The writer is built with the native preset (out/native).
set -euo pipefail
cd "$(dirname "$0")/.."
style=()
if [ "${1:-}" = "--wine" ]; then
  style=(--wine)
elif [ $# -gt 0 ]; then
  echo "usage: examples/make-plant.sh [--wine]" >&2
  exit 2
fi
case "$(pwd)" in
  *' '*) echo "make-plant: the clone's path holds a blank, which the build refuses: $(pwd)" >&2 ;;
esac
if [ ! -f out/native/build.ninja ]; then
  cmake --preset native >/dev/null
fi
cmake --build --preset native --target plant_writer vorn >/dev/null
out/native/examples/plant_writer "${style[@]}" examples/plant
