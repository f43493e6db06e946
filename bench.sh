#!/usr/bin/env bash
# Builds the release preset and runs every benchmark, printing the medians of several
# repetitions. BUILD_DIR chooses the build folder (default build/release); REPETITIONS the
# number of repetitions (default 5).
set -euo pipefail
cd "$(dirname "$0")"

build_dir=${BUILD_DIR:-build/release}
repetitions=${REPETITIONS:-5}
jobs=$(nproc 2>/dev/null || echo 2)
export QT_QPA_PLATFORM=offscreen

cmake --preset release -B "$build_dir" >/dev/null
cmake --build "$build_dir" -j "$jobs" --target report_bench config_file_bench main_window_bench cli_bench media_bench start_bench camera_bench load_memory

echo "Machine: $(nproc) cores, $(uname -m)"
for program in report_bench config_file_bench main_window_bench cli_bench media_bench start_bench; do
  echo "=== $program: medians of $repetitions repetitions ==="
  # Interleaved repetitions, so that ours and the bare run share the machine's noise.
  "$build_dir/bench/$program" --benchmark_repetitions="$repetitions" \
    --benchmark_enable_random_interleaving=true --benchmark_report_aggregates_only=true 2>&1 |
    grep -E '^(Benchmark|-+$)|_median'
done
echo "=== camera_bench: one live measurement of ten seconds each way ==="
"$build_dir/bench/camera_bench" 2>&1 | grep -E '^(Benchmark|-+$)|BM_'
echo "=== load_memory: peak memory of one load of 100,000 configurations ==="
"$build_dir/bench/load_memory" 100000
