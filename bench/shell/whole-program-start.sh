#!/usr/bin/env bash
# Whole-process timing of a start on a large LaTeX source: the program (optimized build)
# starts on Qt's offscreen platform with a 12.4 MB file (ten copies of expl3-code.tex),
# opens it in a document window, and closes itself once start-up is complete. Prints the
# wall time, the CPU time and the peak resident memory.
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
program=${1:-$top/build/rel/tarnel}
source=/usr/share/texlive/texmf-dist/tex/latex/l3kernel/expl3-code.tex
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -m 700 "$work/runtime"
for i in 1 2 3 4 5 6 7 8 9 10; do cat "$source"; done > "$work/expl3-ten.tex"
ls -l "$work/expl3-ten.tex" | awk '{printf "file: %.1f MB\n", $5 / 1e6}'
XDG_CONFIG_HOME=$work/config XDG_RUNTIME_DIR=$work/runtime QT_QPA_PLATFORM=offscreen \
    TARNEL_CLOSE_AFTER_START=1 "$program" "$work/expl3-ten.tex" > /dev/null  # first run makes the settings
for run in 1 2 3; do
    XDG_CONFIG_HOME=$work/config XDG_RUNTIME_DIR=$work/runtime QT_QPA_PLATFORM=offscreen \
        TARNEL_CLOSE_AFTER_START=1 /usr/bin/time -f "run $run: %e s wall, %U+%S s CPU, %M KB peak resident" \
        "$program" "$work/expl3-ten.tex" > /dev/null
done
