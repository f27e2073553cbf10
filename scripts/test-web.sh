#!/usr/bin/env bash
# Tests of the browser edition: the page's unit tests (vitest), then end to end in Debian's
# Chromium against the native zarvelo-cli (every download equal to the tool's file).
# Installs what it needs (Debian packages, npm ci), builds the page (scripts/web.sh --build),
# zarvelo-cli and the sample files (build-native), and runs everything. A zarvelo-cli built
# already can be named with ZARVELO_CLI (its build folder then gives the samples too).
set -euo pipefail
cd "$(dirname "$0")/.."
root="$PWD"

scripts/install-deps.sh web
(cd web && npm ci --no-audit --no-fund --loglevel=error)
bash scripts/web.sh --build

if [ -n "${ZARVELO_CLI:-}" ]; then
  cli="$(realpath "$ZARVELO_CLI")"
  native="$(dirname "$(dirname "$cli")")"
  cmake --build "$native" --target zarvelo-cli zarvelo-make-samples --parallel "$(nproc)"
else
  native="$root/build-native"
  cli="$native/cli/zarvelo-cli"
  extra=()
  if command -v ccache > /dev/null; then extra+=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache); fi
  cmake -S . -B "$native" -G Ninja -DZARVELO_BUILD_GUI=OFF -DZARVELO_BUILD_BENCH=OFF "${extra[@]}" > /dev/null
  cmake --build "$native" --target zarvelo-cli zarvelo-make-samples --parallel "$(nproc)"
fi
samples="$(mktemp -d)"
trap 'rm -rf "$samples"' EXIT
"$native/tests/support/zarvelo-make-samples" "$samples"

cd web
npx vitest run
ZARVELO_CLI="$cli" ZARVELO_SAMPLES="$samples" \
  node --test e2e/
