#!/usr/bin/env bash
# Installs what is missing, then builds everything twice and runs every test in each build:
# with AddressSanitizer and UndefinedBehaviorSanitizer (build/asan), and optimized without
# sanitizers (build/rel), where faults of static destruction and of timing show that the
# sanitizers hide. Both must pass. Arguments go to ctest in both runs (for example: -L editor
# to run one layer's tests). CTEST_PARALLEL_LEVEL, when set, bounds the number of tests run
# at once (all cores otherwise).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
# The tests also highlight the TeX sources TeX Live ships and draw a monospace face that
# has no bold face, and read printed PDF files back with pdftotext and pdftoppm.
"$top/scripts/deps.sh" texlive-latex-base fonts-noto-mono poppler-utils
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
jobs=${CTEST_PARALLEL_LEVEL:-$(nproc)}
status=0
for build in asan rel; do
  case $build in
    asan) options=(-DCMAKE_BUILD_TYPE=Debug -DTARNEL_SANITIZE=ON) ;;
    rel) options=(-DCMAKE_BUILD_TYPE=Release -DTARNEL_SANITIZE=OFF) ;;
  esac
  echo "== build/$build"
  cmake -S "$top" -B "$top/build/$build" -G Ninja "${options[@]}" > /dev/null
  cmake --build "$top/build/$build"
  ctest --test-dir "$top/build/$build" --output-on-failure -j "$jobs" "$@" || status=1
done
exit $status
