#!/usr/bin/env bash
# Builds the benchmarks optimised, without sanitizers, and runs them all (or those named).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/deps.sh"
"$top/scripts/bench-peers.sh"
cmake -S "$top" -B "$top/build/bench" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTARNEL_TESTS=OFF > /dev/null
cmake --build "$top/build/bench"
for b in "$top"/build/bench/bench/bench_*; do
  if [ $# -eq 0 ] || [[ " $* " == *" $(basename "$b") "* ]]; then
    echo "== $(basename "$b")"
    "$b"
  fi
done
