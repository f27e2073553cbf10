#!/bin/bash
# Makes a 24-megapixel JPEG from one of Debian's Plasma wallpapers (never committed) and runs
# photo_window_bench on it.  Usage: bench/photo_window_bench.sh BUILD_DIR [RUNS]
set -euo pipefail
build=${1:?build folder}
runs=${2:-7}
wallpaper=/usr/share/wallpapers/Flow/contents/images/5120x2880.jpg
if [ ! -f "$wallpaper" ]; then
  sudo=""; [ "$(id -u)" = 0 ] || sudo=sudo
  $sudo apt-get install -y plasma-workspace-wallpapers imagemagick >/dev/null
fi
[ -f "$wallpaper" ] || wallpaper=$(ls /usr/share/wallpapers/*/contents/images/5120x2880.* | head -1)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
convert=/usr/bin/convert
[ -x "$convert" ] || convert=convert
"$convert" "$wallpaper" -resize '6000x4000!' -quality 90 "$work/photo24mp.jpg"
QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen} "$build/bench/photo_window_bench" "$work/photo24mp.jpg" "$runs"
