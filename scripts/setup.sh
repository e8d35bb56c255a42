#!/usr/bin/env bash
# Installs whatever the build, the tests and the workbench need and is not
# there yet. Quiet, and about a second when everything is installed.
set -euo pipefail

packages=(cmake ninja-build g++ googletest libbenchmark-dev
          g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix mingw-w64-tools
          wine64 fonts-wine xvfb xauth x11-utils imagemagick clang-format cmark
          clang-14 libclang-rt-14-dev libcli11-dev nlohmann-json3-dev
          neovim)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "setup: installing ${missing[*]}"
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO=sudo
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq >/dev/null
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
