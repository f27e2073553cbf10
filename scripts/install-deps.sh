#!/usr/bin/env bash
# Installs every Debian 12 package that building, testing, benchmarking, fuzzing and packaging
# need (the validators of the installed desktop files included).
# With core-linux, core-windows or core-wasm: only what scripts/test-core.sh needs for that
# build of the core (cross compiler, wine, emscripten, GoogleTest's sources).
# With web: what scripts/web.sh and scripts/test-web.sh need (emscripten, node, chromium).
# Does nothing when they are all there already.
set -euo pipefail

case "${1:-all}" in
  core-linux) packages=(build-essential cmake ninja-build googletest libgtest-dev) ;;
  core-windows) packages=(cmake ninja-build googletest g++-mingw-w64-x86-64-posix wine wine64) ;;
  core-wasm) packages=(cmake ninja-build googletest emscripten nodejs) ;;
  web) packages=(cmake ninja-build emscripten nodejs chromium) ;;
  all) packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-translations-l10n qt6-l10n-tools qt6-tools-dev qt6-image-formats-plugins libgl-dev
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev
  libheif-dev libjxl-dev liblcms2-dev libjpeg-dev
  libheif-examples libavif-bin libjxl-tools colord-data
  xvfb xauth fonts-dejavu-core fonts-urw-base35 imagemagick
  desktop-file-utils appstream libxml2-utils shared-mime-info dpkg-dev file librsvg2-bin man-db
  ) ;;
  *) echo "usage: $0 [all|core-linux|core-windows|core-wasm|web]" >&2; exit 2 ;;
esac

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
echo "Installing: ${missing[*]}"
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
