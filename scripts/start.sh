#!/usr/bin/env bash
# Installs what is missing, builds Tarnel and starts it with the shipped default
# initialization file. Arguments are passed to the program.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/deps.sh"
cmake -S "$top" -B "$top/build/release" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DTARNEL_TESTS=OFF -DTARNEL_BENCH=OFF > /dev/null
cmake --build "$top/build/release" --target tarnel
exec "$top/build/release/tarnel" "$@"
