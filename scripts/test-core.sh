#!/usr/bin/env bash
# Builds the Qt-free core (flash, graphics, texts, workspace) and its tests for one platform and
# runs them: linux natively, windows as MinGW-w64 programs under wine, wasm as Emscripten
# programs under node. Each has its CMake preset and build folder (build-core-TARGET).
set -euo pipefail
cd "$(dirname "$0")/.."
target="${1:-}"
case "$target" in
  linux|windows|wasm) ;;
  *) echo "usage: $0 linux|windows|wasm" >&2; exit 2 ;;
esac
preset="core-$target"
build="$PWD/build-$preset"
scripts/install-deps.sh "$preset"

extra=()
if command -v ccache > /dev/null; then extra+=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache); fi
# Debian's em++ finds its JavaScript modules there when node is not Debian's.
if [ "$target" = wasm ]; then export NODE_PATH=/usr/share/nodejs; fi

cmake --preset "$preset" "${extra[@]}" > /dev/null
cmake --build --preset "$preset" --parallel "$(nproc)"

if [ "$target" = windows ]; then
  # A prefix of our own, started before the tests: a wine that first has to start its
  # services would leave them holding ctest's output open.
  export WINEPREFIX="$build/wine" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
  wineboot --init > "$build/wineboot.log" 2>&1
  trap 'wineserver -k 2> /dev/null || true' EXIT
fi
ctest --preset "$preset" --parallel "$(nproc)"
