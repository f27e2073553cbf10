#!/usr/bin/env bash
# Builds the program and takes pictures of its windows with a sample file loaded: the German
# windows into docs/screenshots/ (or the folder given), the English ones into its en/ folder.
# Uses a virtual X display when xvfb-run is there, otherwise Qt's offscreen platform; both give the same pixels.
# --scale 2 (or SCREENSHOT_SCALE=2) draws them as on a 1600 x 1000 screen at scale factor 2.
set -euo pipefail
cd "$(dirname "$0")/.."
scale="${SCREENSHOT_SCALE:-1}"
if [ "${1:-}" = "--scale" ]; then
  scale="$2"
  shift 2
fi
out="${1:-docs/screenshots}"
screen="1024x768x24"
if [ "$scale" != 1 ]; then
  export QT_SCALE_FACTOR="$scale"
  screen="1600x1000x24"
fi
scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo > /dev/null
cmake --build build --parallel "$(nproc)" --target zarvelo-screenshots
for lang in de en; do
  target="$out"
  [ "$lang" = de ] || target="$out/$lang"
  if command -v xvfb-run > /dev/null; then
    ZARVELO_LANG=$lang QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 $screen" \
      build/tests/support/zarvelo-screenshots "$target"
  else
    ZARVELO_LANG=$lang QT_QPA_PLATFORM=offscreen build/tests/support/zarvelo-screenshots "$target"
  fi
done
