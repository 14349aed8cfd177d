// Scanning speed of the highlighting engine under the shipped TeX definitions: every line of
// a large real TeX source, a screen of lines, and a long line under a self-referencing chain.
#include "core/highlight/DefaultHighlighting.h"
#include "core/highlight/SetDefinition.h"
#include "tests/support/ShippedHighlighting.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

const char* const kSource = "/usr/share/texlive/texmf-dist/tex/latex/l3kernel/expl3-code.tex";
const char* const kDocument = "/usr/share/texlive/texmf-dist/tex/latex/base/sample2e.tex";
constexpr size_t kTargetBytes = 12 * 1024 * 1024;

std::string GeneratedLaTeX()
{
    std::string text;
    const char* lines[] = {
        "\\section{Results}\\label{sec:results} % the main part",
        "We find $E = mc^2$ and \\(a_i + b_{ij}\\) in \\cite{knuth84}; see~\\ref{fig:one}.",
        "\\begin{equation} \\sum_{k=1}^{n} k = \\frac{n(n+1)}{2} \\end{equation}",
        "\\newcommand{\\R}{\\mathbb{R}} \\def\\@tempa#1{\\ifx#1\\relax\\else\\fi}",
        "Plain prose with 50\\% of the words and \\emph{some emphasis} \\verb|x%y|.",
        "\\cs_new_protected:Npn \\__my_fn:nn #1#2 { \\tl_set:Nn \\l_tmpa_tl {#1} }",
    };
    for (int i = 0; text.size() < 1200000; ++i)
        text += std::string(lines[i % 6]) + "\n";
    return text;
}

// A text repeated to 12 MB, as lines.
std::vector<std::string> RepeatedLines(const std::string& text)
{
    std::vector<std::string> result;
    size_t total = 0;
    while (total < kTargetBytes) {
        std::istringstream stream(text);
        for (std::string line; std::getline(stream, line) && total < kTargetBytes;) {
            total += line.size() + 1;
            result.push_back(line);
        }
    }
    return result;
}

std::string ReadFile(const char* path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

// A real file repeated to 12 MB, or generated LaTeX text when it is absent.
std::vector<std::string> RealOrGenerated(const char* path)
{
    std::string text = ReadFile(path);
    if (text.empty()) {
        std::fprintf(stderr, "%s is absent: scanning generated LaTeX text instead\n", path);
        text = GeneratedLaTeX();
    } else {
        std::fprintf(stderr, "scanning %s repeated to 12 MB\n", path);
    }
    return RepeatedLines(text);
}

const std::vector<std::string>& Lines()
{
    static std::vector<std::string> lines = RealOrGenerated(kSource);
    return lines;
}

const std::vector<std::string>& DocumentLines()
{
    static std::vector<std::string> lines = RealOrGenerated(kDocument);
    return lines;
}

void ScanLines(benchmark::State& state, const std::vector<std::string>& lines)
{
    const HighlightingSet& set = ShippedHighlighting();
    HighlightStyle styles[256];
    size_t bytes = 0;
    for (const auto& l : lines)
        bytes += l.size() + 1;
    for (auto _ : state) {
        for (const auto& l : lines) {
            int end = static_cast<int>(std::min<size_t>(l.size(), 255));
            ScanHighlightLine(set, "/doc/source.tex", l.c_str(), styles, 0, end);
            benchmark::DoNotOptimize(styles[0]);
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * lines.size()));
    state.counters["lines/s"] = benchmark::Counter(static_cast<double>(state.iterations() * lines.size()),
                                                   benchmark::Counter::kIsRate);
}

void ScanEveryLine(benchmark::State& state) { ScanLines(state, Lines()); }
BENCHMARK(ScanEveryLine)->Unit(benchmark::kMillisecond);

// A LaTeX document (prose, comments, commands, some math), also repeated to 12 MB.
void ScanLaTeXDocument(benchmark::State& state) { ScanLines(state, DocumentLines()); }
BENCHMARK(ScanLaTeXDocument)->Unit(benchmark::kMillisecond);

// What a repaint costs: 60 lines of 120 visible columns.
void ScanScreenOfLines(benchmark::State& state)
{
    const auto& lines = Lines();
    const HighlightingSet& set = ShippedHighlighting();
    HighlightStyle styles[256];
    size_t start = 3000;
    for (auto _ : state) {
        for (size_t i = start; i < start + 60; ++i)
            ScanHighlightLine(set, "/doc/paper.tex", lines[i].c_str(), styles, 0, 120);
        benchmark::DoNotOptimize(styles[0]);
        start = (start + 60) % (lines.size() - 60);
    }
}
BENCHMARK(ScanScreenOfLines)->Unit(benchmark::kMicrosecond);

// A filter set whose before set is itself: each letter's condition walks back to the line
// start, which must not make a line cost the square of its length.
void SelfReferencingChain(benchmark::State& state)
{
    HighlightingSet set;
    auto f = std::make_unique<FilterSet>();
    f->Name = "Run";
    f->BeforeName = "Run";
    f->AfterName = "Run";
    f->BeginningOfLine = f->EndOfLine = true;
    f->Style = 0x000080;
    CompileSetDefinition("Text", f->Set, nullptr);
    set.FilterSets.push_back(std::move(f));
    BuildHighlightingTables(set);
    std::string line(static_cast<size_t>(state.range(0)), 'a');
    HighlightStyle styles[256];
    int first = static_cast<int>(line.size()) - 200;
    for (auto _ : state) {
        ScanHighlightLine(set, nullptr, line.c_str(), styles, first, first + 200);
        benchmark::DoNotOptimize(styles[0]);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * line.size()));
}
BENCHMARK(SelfReferencingChain)->Arg(1000)->Arg(11111)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
