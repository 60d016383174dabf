#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for FUZZ_SECONDS seconds
# (default 60) on a working copy of its seed corpus, with the syntax dictionary.
# New inputs the fuzzer finds stay in the working copy ($FUZZ_WORK), not in fuzz/.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${FUZZ_SECONDS:-60}
build=${FUZZ_BUILD:-build-fuzz}
work=${FUZZ_WORK:-$build/corpus}
jobs=${JOBS:-$(nproc)}

CC=clang CXX=clang++ cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DVELLMORAS_SANITIZE=ON -DVELLMORAS_BUILD_FUZZ=ON -DVELLMORAS_BUILD_TESTS=OFF \
  -DVELLMORAS_BUILD_APP=OFF -DVELLMORAS_BUILD_BENCH=OFF > /dev/null
cmake --build "$build" -j "$jobs" > /dev/null

status=0
for target in "$build"/fuzz/fuzz_*; do
  name=${target##*/fuzz_}
  mkdir -p "$work/$name"
  cp -n fuzz/corpus/"$name"/* "$work/$name"/ 2>/dev/null || true
  echo "== fuzz_$name for ${seconds}s"
  if ! "$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
      -dict=fuzz/scenario.dict -print_final_stats=1 -artifact_prefix="$work/$name-" \
      "$work/$name" 2> "$work/$name.log"; then
    status=1
    tail -n 40 "$work/$name.log"
  fi
  grep -E '^(stat::number_of_executed_units|Done)' "$work/$name.log" || true
done
exit $status
