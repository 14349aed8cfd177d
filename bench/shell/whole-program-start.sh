#!/usr/bin/env bash
# Whole-process timing of a start on a large LaTeX source: the program (optimized build)
# starts on Qt's offscreen platform with a 12.4 MB file (ten copies of expl3-code.tex),
# opens it in a document window, paints the first screen and closes itself once the queue
# has run dry after that paint. Prints the wall time, the CPU time and the peak resident
# memory of the whole process, and the program's own time from its start to the painted,
# idle state. The same file opened by vim (LaTeX syntax on, in a pseudo terminal, quitting
# after its first full redraw) is timed in the same run for comparison.
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
program=${1:-$top/build/rel/tarnel}
source=/usr/share/texlive/texmf-dist/tex/latex/l3kernel/expl3-code.tex
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -m 700 "$work/runtime"
for i in 1 2 3 4 5 6 7 8 9 10; do cat "$source"; done > "$work/expl3-ten.tex"
ls -l "$work/expl3-ten.tex" | awk '{printf "file: %.1f MB\n", $5 / 1e6}'
run() {
    XDG_CONFIG_HOME=$work/config XDG_RUNTIME_DIR=$work/runtime QT_QPA_PLATFORM=offscreen \
        TARNEL_CLOSE_AFTER_START=1 "$@"
}
run "$program" "$work/expl3-ten.tex" > /dev/null 2>&1  # the first run makes the settings
for n in 1 2 3; do
    run /usr/bin/time -o "$work/time" -f "%e s wall, %U+%S s CPU, %M KB peak resident" \
        "$program" "$work/expl3-ten.tex" > /dev/null 2> "$work/err"
    painted=$(sed -n 's/.*painted and idle after \([0-9]*\) ms.*/\1/p' "$work/err")
    echo "tarnel run $n: $(cat "$work/time"); painted and idle after ${painted:-?} ms"
done
if command -v vim > /dev/null && command -v script > /dev/null; then
    for n in 1 2 3; do
        /usr/bin/time -o "$work/time" -f "%e s wall, %U+%S s CPU, %M KB peak resident" \
            script -qec "vim -u NONE -i NONE -N -n -c 'syntax on' -c 'redraw!' -c 'qa!' '$work/expl3-ten.tex'" \
            /dev/null > /dev/null 2>&1 < /dev/null
        echo "vim run $n:    $(cat "$work/time")"
    done
fi
