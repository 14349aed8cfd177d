#!/usr/bin/env bash
# Installs what is missing, builds everything with AddressSanitizer and
# UndefinedBehaviorSanitizer, and runs every test. Arguments go to ctest
# (for example: -L editor to run one layer's tests). CTEST_PARALLEL_LEVEL, when set, bounds
# the number of tests run at once (all cores otherwise).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
# The tests also highlight the TeX sources TeX Live ships and draw a monospace face that
# has no bold face.
"$top/scripts/deps.sh" texlive-latex-base fonts-noto-mono
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
cmake -S "$top" -B "$top/build/asan" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTARNEL_SANITIZE=ON > /dev/null
cmake --build "$top/build/asan"
ctest --test-dir "$top/build/asan" --output-on-failure -j "${CTEST_PARALLEL_LEVEL:-$(nproc)}" "$@"
