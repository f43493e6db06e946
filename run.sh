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
  echo "Everything is built; the calculator program is not built yet."
  exit 0
fi
exec "$program" "$@"
