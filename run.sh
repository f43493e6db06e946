#!/usr/bin/env bash
# Set-up, build, then start the calculator.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh
if [ "${1:-}" = "--web" ]; then
  exec ./scripts/serve-web.sh
fi
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc 2>/dev/null || echo 2)"
program=build/release/app/OstrelStorageSpaceCalculator
if [ ! -x "$program" ]; then
  echo "run.sh: the build finished without $program; see the build's output above." >&2
  exit 1
fi
exec "$program" "$@"
