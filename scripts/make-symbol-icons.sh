#!/bin/sh
# Makes data/interface/latex-symbols.bmp, the icons of the LaTeX symbols dialog: each symbol
# is typeset by pdflatex on a page of its own and rasterized by pdftoppm, and the pages are
# put together as an 8-bit grey bitmap of 8 x 4 cells of 20 x 20 pixels, in the order of
# the items of data/interface/latex-symbols.ifc.
set -e
here=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
symbols='\alpha \beta \gamma \delta \varepsilon \lambda \mu \pi
\sigma \theta \varphi \omega \Gamma \Delta \Sigma \Omega
\leq \geq \neq \approx \equiv \sim \pm \times
\infty \partial \nabla \sum \int \in \subset \rightarrow'
{
  printf '%s\n' '\documentclass{article}' '\pagestyle{empty}' \
    '\setlength{\pdfpagewidth}{10bp}\setlength{\pdfpageheight}{10bp}' \
    '\setlength{\hoffset}{-1in}\setlength{\voffset}{-1in}\setlength{\oddsidemargin}{0pt}' \
    '\setlength{\topmargin}{0pt}\setlength{\headheight}{0pt}\setlength{\headsep}{0pt}' \
    '\setlength{\textwidth}{10bp}\setlength{\textheight}{10bp}\setlength{\parindent}{0pt}' \
    '\newcommand{\cell}[1]{\vbox to 10bp{\vss\hbox to 10bp{\hss$#1$\hss}\vss}\newpage}' \
    '\begin{document}'
  for s in $symbols; do printf '\\cell{%s}\n' "$s"; done
  printf '%s\n' '\end{document}'
} > "$work/icons.tex"
(cd "$work" && pdflatex -interaction=nonstopmode icons.tex >/dev/null)
pdftoppm -r 144 -gray "$work/icons.pdf" "$work/page"
python3 - "$work" "$here/data/interface/latex-symbols.bmp" <<'PY'
import glob, struct, sys
work, out = sys.argv[1], sys.argv[2]
cols, rows, cell = 8, 4, 20
pages = sorted(glob.glob(work + "/page-*.pgm"))
assert len(pages) == cols * rows, len(pages)
w, h = cols * cell, rows * cell
pixels = [[255] * w for _ in range(h)]
for k, name in enumerate(pages):
    data = open(name, "rb").read()
    parts = data.split(None, 4)
    pw, ph, body = int(parts[1]), int(parts[2]), parts[4]
    x0, y0 = (k % cols) * cell, (k // cols) * cell
    for y in range(min(ph, cell)):
        for x in range(min(pw, cell)):
            pixels[y0 + y][x0 + x] = body[y * pw + x]
stride = (w + 3) // 4 * 4
offset = 14 + 40 + 256 * 4
image = b"".join(bytes(pixels[y]) + b"\0" * (stride - w) for y in reversed(range(h)))
header = b"BM" + struct.pack("<IHHI", offset + len(image), 0, 0, offset)
info = struct.pack("<IiiHHIIiiII", 40, w, h, 1, 8, 0, len(image), 2835, 2835, 256, 0)
palette = b"".join(bytes((n, n, n, 0)) for n in range(256))
open(out, "wb").write(header + info + palette + image)
PY
