#!/usr/bin/env bash
# Builds the fuzz targets with clang and libFuzzer (build/fuzz) and runs one target, or all of
# them side by side, for the given number of seconds each:
#   scripts/fuzz.sh [TARGET|all] [SECONDS]      (all and 60 when not given)
# TARGET is a file name of tests/fuzz without .cpp (for example InitFileFuzz). Each run starts
# from the target's corpus in the repository and grows a working copy in build/fuzz/corpus/;
# an input that crashes or breaks a property is written to build/fuzz/crashes/TARGET/. Put it
# into tests/fuzz/corpus/TARGET/ with its fix: the ordinary test run replays every corpus.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
target=${1:-all}
seconds=${2:-60}
"$top/scripts/deps.sh" clang libclang-rt-14-dev
build="$top/build/fuzz"
cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTARNEL_FUZZ=ON \
      -DCMAKE_CXX_COMPILER=clang++ > /dev/null
if [ "$target" = all ]; then
  targets=$(cd "$top/tests/fuzz" && ls *Fuzz.cpp | sed 's/\.cpp$//')
else
  [ -f "$top/tests/fuzz/$target.cpp" ] || { echo "no fuzz target $target in tests/fuzz" >&2; exit 2; }
  targets=$target
fi
cmake --build "$build" --target $(for t in $targets; do printf 'fuzz-%s ' "$t"; done)

export QT_QPA_PLATFORM=offscreen
# The leaks of the font and platform libraries that the tests also pass over.
export LSAN_OPTIONS="suppressions=$top/tests/lsan.supp:print_suppressions=0"
run() {
  local t=$1
  mkdir -p "$build/corpus/$t" "$build/crashes/$t"
  cp -n "$top/tests/fuzz/corpus/$t/"* "$build/corpus/$t/" 2>/dev/null || true
  "$build/tests/fuzz/fuzz-$t" -max_total_time="$seconds" -print_final_stats=1 -timeout=20 \
      -rss_limit_mb=4096 -artifact_prefix="$build/crashes/$t/" "$build/corpus/$t" > "$build/$t.log" 2>&1 || true
  local runs cov crashes
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$build/$t.log")
  cov=$(grep -o 'cov: [0-9]*' "$build/$t.log" | tail -1 | tr -dc 0-9)
  crashes=$(ls "$build/crashes/$t" | wc -l)
  printf '%-24s %12s runs  %6s edges  %s crash(es)\n' "$t" "${runs:-?}" "${cov:-?}" "$crashes"
}
for t in $targets; do run "$t" & done
wait
