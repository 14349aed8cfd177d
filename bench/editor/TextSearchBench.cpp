// Speed of the text search: a forward search for a word that does not occur in a 12 MB
// document, exact and ignoring case, side by side with grep -c on the same text.
#include "editor/CaretMoves.h"
#include "editor/TextSearch.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <unistd.h>

namespace {

// Times FindText over a document held in a TextBuffer, and grep over a file with the same bytes.
// Text() builds the text once; Document() splits it into stored lines and TextFile() writes it to
// a temporary file, both on first use and then kept for the run. Both sides report bytes processed
// from the same text size, which makes their rates comparable. main removes the temporary file
// after the benchmarks have run.
const char* const kSource = "/usr/share/texlive/texmf-dist/tex/latex/l3kernel/expl3-code.tex";
const char* const kAbsentWord = "zebrafinch";
constexpr size_t kTargetBytes = 12 * 1024 * 1024;

std::string DocumentText()
{
    std::ifstream in(kSource, std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    std::string source = buffer.str();
    if (source.empty()) {
        std::fprintf(stderr, "%s is absent: searching generated LaTeX text instead\n", kSource);
        source = "\\section{Results} We find $E = mc^2$ in \\cite{knuth84}; see~\\ref{fig:one}.\n"
                 "\\cs_new_protected:Npn \\__my_fn:nn #1#2 { \\tl_set:Nn \\l_tmpa_tl {#1} }\n";
    }
    std::string text;
    // Whole copies are appended, so the text can pass the target: a source of 5,000,000 bytes is
    // taken three times to reach 12,582,912. The loop needs a source that is not empty, which the
    // fallback above ensures.
    while (text.size() < kTargetBytes)
        text += source;
    return text;
}

const std::string& Text()
{
    static std::string text = DocumentText();
    return text;
}

// The document as reading a file leaves it: every line stored, line 0 loaded.
TextBuffer& Document()
{
    static std::unique_ptr<TextBuffer> buffer = [] {
        auto b = std::make_unique<TextBuffer>(0, DefaultMaxLineLength);
        b->TableOnly = true;
        LONG line = 0;
        std::string_view text = Text();
        while (!text.empty()) {
            // "ab\ncd" gives "ab" with end 2 and drops 3 characters, then "cd" with npos and drops
            // the rest. A newline at the very end of the text adds no empty line.
            size_t end = text.find('\n');
            std::string_view piece = text.substr(0, end);
            b->PutLineLen(line++, piece.data(), static_cast<LONG>(piece.size()));
            text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        }
        b->LineCount = line;
        b->TableOnly = false;
        b->LoadLine(0);
        return b;
    }();
    return *buffer;
}

const std::string& TextFile()
{
    static std::string path = [] {
        // mkstemp replaces the X's in place, so this must be a writable array and not a pointer to
        // a literal.
        char name[] = "/tmp/tarnel-search-XXXXXX";
        int fd = mkstemp(name);
        if (fd < 0)
            return std::string();
        const std::string& text = Text();
        ssize_t written = write(fd, text.data(), text.size());
        close(fd);
        return written == static_cast<ssize_t>(text.size()) ? std::string(name) : std::string();
    }();
    return path;
}

void Search(benchmark::State& state, bool caseSensitive)
{
    TextBuffer& b = Document();
    FindSettings search = *NewFindSettings();
    search.SearchText = kAbsentWord;
    search.CaseSensitive = caseSensitive;
    for (auto _ : state) {
        // Back to the start, so that each iteration searches the whole text wherever the last one
        // left the caret.
        b.MoveTo(0, 0);
        bool found = FindText(b, search);
        benchmark::DoNotOptimize(found);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * Text().size()));
}

void FindTextExact(benchmark::State& state) { Search(state, true); }
void FindTextIgnoringCase(benchmark::State& state) { Search(state, false); }
BENCHMARK(FindTextExact)->Unit(benchmark::kMillisecond);
BENCHMARK(FindTextIgnoringCase)->Unit(benchmark::kMillisecond);

// grep -c over the same text in a file (page cache warm), including its start-up.
void Grep(benchmark::State& state, const char* options)
{
    const std::string& path = TextFile();
    if (path.empty()) {
        state.SkipWithError("cannot write the text file");
        return;
    }
    std::string command = std::string("grep ") + options + " " + kAbsentWord + " " + path + " > /dev/null";
    // grep exits with 1 when it finds nothing, which is the expected result here, so the status is
    // not tested.
    for (auto _ : state)
        benchmark::DoNotOptimize(std::system(command.c_str()));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * Text().size()));
}

void GrepCount(benchmark::State& state) { Grep(state, "-c"); }
void GrepCountIgnoringCase(benchmark::State& state) { Grep(state, "-ci"); }
// Wall-clock time, because the work is done in a child process whose CPU time is not this
// process's own.
BENCHMARK(GrepCount)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(GrepCountIgnoringCase)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (!TextFile().empty())
        std::remove(TextFile().c_str());
    return 0;
}
