// Line storage of the text buffer: storing and reading 16,000,000 lines of TeX text, and
// inserting and deleting a line in the middle of a 1,000,000-line document.
// Memory is read from /proc/self/status (VmRSS, VmHWM), so run each benchmark alone
// (--benchmark_filter) when comparing memory figures.

#include "editor/TextBuffer.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {
// Fills a TextBuffer with short TeX lines and reports time and memory per line, next to a baseline
// that gives each line its own malloc block. The samples come from TexLines, and StatusKilobytes
// is read before and after a fill so that the difference is the resident growth. The phases are
// timed by hand and published as counters, because the library's own time spans a whole iteration:
// fill, read and release together. The insert and delete benchmark fills its buffer before the
// timed loop.
long StatusKilobytes(const char* field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    std::size_t length = std::strlen(field);
    while (std::getline(status, line))
        if (line.compare(0, length, field) == 0)
            return std::atol(line.c_str() + length + 1);
    return -1;
}

// Typical lines of a LaTeX source, each made exactly `width` characters long.
std::vector<std::string> TexLines(std::size_t width)
{
    const char* samples[] = {
        "\\begin{equation} \\label{eq:energy} E = mc^2 \\end{equation}",
        "The results of Section~\\ref{sec:method} show that the bound holds",
        "  \\item \\textbf{Lemma.} For every $\\varepsilon > 0$ there is",
        "\\section{Introduction}\\label{sec:intro} % first draft, revise",
        "where $f\\colon X \\to Y$ is continuous and $\\|f\\|_\\infty \\le 1$.",
    };
    std::vector<std::string> lines;
    for (const char* sample : samples) {
        std::string line(sample);
        // Doubling and then cutting gives the exact width: the 58-character first sample would
        // grow to 116 for width 100 and be cut to 100, while width 40 just cuts it. A sample must
        // not be empty, or its length would stay 0.
        while (line.size() < width)
            line += line;
        line.resize(width);
        lines.push_back(line);
    }
    return lines;
}

constexpr LONG ManyLines = 16000000;

void StoreAndReadManyLines(benchmark::State& state, std::size_t width)
{
    std::vector<std::string> samples = TexLines(width);
    for (auto _ : state) {
        long rssBefore = StatusKilobytes("VmRSS:");
        auto buffer = std::make_unique<TextBuffer>(0, DefaultMaxLineLength);
        buffer->TableOnly = true;
        auto start = std::chrono::steady_clock::now();
        for (LONG i = 0; i < ManyLines; ++i) {
            std::string& line = samples[static_cast<std::size_t>(i) % samples.size()];
            // Writes into the sample itself, so width must be at least 1. With 5 samples and 26
            // letters, the same text comes back after 130 lines.
            line[0] = static_cast<char>('A' + i % 26);  // no two neighbours alike
            buffer->PutLine(i, line.c_str());
        }
        auto stored = std::chrono::steady_clock::now();
        std::size_t total = 0;
        for (LONG i = 0; i < ManyLines; ++i)
            total += std::strlen(buffer->GetLineText(i));
        auto read = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(total);
        long rssAfter = StatusKilobytes("VmRSS:");

        double storeNs = std::chrono::duration<double, std::nano>(stored - start).count() / ManyLines;
        double readNs = std::chrono::duration<double, std::nano>(read - stored).count() / ManyLines;
        // Kilobytes to bytes per line: a growth of 781,250 kB is 800,000,000 bytes, or 50 per
        // line; at width 40 that leaves 10 as overhead, the terminating null included.
        double bytesPerLine = double(rssAfter - rssBefore) * 1024.0 / ManyLines;
        state.counters["store_ns_per_line"] = storeNs;
        state.counters["read_ns_per_line"] = readNs;
        state.counters["bytes_per_line"] = bytesPerLine;
        state.counters["overhead_per_line"] = bytesPerLine - double(width);
        state.counters["VmHWM_MB"] = double(StatusKilobytes("VmHWM:")) / 1024.0;
        auto released = std::chrono::steady_clock::now();
        // Released by hand so that the destructor falls between two clock readings instead of at
        // the end of the scope.
        buffer.reset();
        state.counters["destroy_ms"] =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - released).count();
    }
}

// For comparison: the same lines, each a block of its own from the general-purpose heap.
void MallocPerLine(benchmark::State& state, std::size_t width)
{
    for (auto _ : state) {
        long rssBefore = StatusKilobytes("VmRSS:");
        // Allocated after the first memory reading, so the pointer table counts toward the
        // overhead, as whatever the buffer allocates does above.
        std::vector<char*> slots(ManyLines);
        for (LONG i = 0; i < ManyLines; ++i)
            slots[i] = static_cast<char*>(std::malloc(width + 1));
        // Touches the blocks so that their pages become resident; untouched memory would be
        // missing from VmRSS.
        for (char* slot : slots)
            std::memset(slot, 'x', width + 1);
        long rssAfter = StatusKilobytes("VmRSS:");
        state.counters["overhead_per_line"] = double(rssAfter - rssBefore) * 1024.0 / ManyLines - double(width);
        for (char* slot : slots)
            std::free(slot);
    }
}

void InsertAndDeleteInTheMiddle(benchmark::State& state)
{
    std::vector<std::string> samples = TexLines(40);
    auto buffer = std::make_unique<TextBuffer>(0, DefaultMaxLineLength);
    buffer->TableOnly = true;
    for (LONG i = 0; i < 1000000; ++i)
        buffer->PutLine(i, samples[static_cast<std::size_t>(i) % samples.size()].c_str());
    for (auto _ : state) {
        // One line in and one line out at the same place, so the document keeps its size however
        // many iterations run.
        buffer->InsertLines(500000, 1);
        buffer->DeleteLines(500000, 1);
    }
    state.SetLabel("one insert and one delete per iteration");
}
}

BENCHMARK_CAPTURE(StoreAndReadManyLines, tex40, 40)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(MallocPerLine, tex40, 40)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(InsertAndDeleteInTheMiddle)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
