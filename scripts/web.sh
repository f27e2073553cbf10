#!/usr/bin/env bash
# The browser edition: builds the core as WebAssembly (the core-wasm toolchain), then the page
# with its bundler, and serves it on http://127.0.0.1:4173 (Ctrl+C stops).
#   bash scripts/web.sh              build and serve
#   bash scripts/web.sh --dist DIR   build and write the static folder to DIR for hosting
#   bash scripts/web.sh --build      build only (web/dist)
set -euo pipefail
cd "$(dirname "$0")/.."
root="$PWD"
mode=serve dist=""
case "${1:-}" in
  "") ;;
  --build) mode=build ;;
  --dist) mode=dist; dist="${2:?usage: $0 --dist DIR}" ;;
  *) echo "usage: $0 [--build | --dist DIR]" >&2; exit 2 ;;
esac

scripts/install-deps.sh web
command -v npm > /dev/null || { echo "npm is needed (node 20 or later)" >&2; exit 1; }

build="$root/build-web"
extra=()
if command -v ccache > /dev/null; then extra+=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache); fi
export NODE_PATH=/usr/share/nodejs
# The page needs only the binding; the core's tests build with scripts/test-core.sh wasm.
cmake -S . -B "$build" -G Ninja -DZARVELO_CORE_ONLY=ON -DZARVELO_BUILD_TESTS=OFF -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchains/emscripten.cmake" "${extra[@]}" > /dev/null
cmake --build "$build" --target zarvelo_web --parallel "$(nproc)"
cp "$build/web/binding/zarvelo.mjs" "$build/web/binding/zarvelo.wasm" web/src/core/

cd web
if [ ! -d node_modules ] || [ package-lock.json -nt node_modules/.package-lock.json ]; then
  npm ci --no-audit --no-fund
fi
npx vite build --logLevel warn

case "$mode" in
  serve) exec npx vite preview --strictPort ;;
  dist) mkdir -p "$dist"; cp -r dist/. "$dist"/; echo "static folder: $dist" ;;
  build) ;;
esac
