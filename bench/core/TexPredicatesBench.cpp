// Speed of the TeX-mode questions asked per line and per keystroke, with the shipped
// settings: comment detection and paragraph membership over every line of LaTeX's own
// latex.ltx (side by side with grep counting the lines with an unescaped per cent sign), and
// the active-string test after a typed character at the end of a line of 11,110 characters.
#include "core/delimiters/ActiveStrings.h"
#include "core/delimiters/TexPredicates.h"
#include "core/initfile/InitFile.h"
#include "core/settings/SettingsRecords.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

const char* const kSource = "/usr/share/texlive/texmf-dist/tex/latex/base/latex.ltx";
const std::string kShippedFile = std::string(TARNEL_SOURCE_DIR) + "/data/tarnel.ini";

bool LoadShippedSettings()
{
    static bool loaded = [] {
        AllocateFirstSettingsRecords();
        AllocateRemainingSettingsRecords();
        return CheckInitFileHeader(kShippedFile, {}) && LoadInitFile(kShippedFile);
    }();
    return loaded;
}

const std::vector<std::string>& SourceLines()
{
    static std::vector<std::string> lines = [] {
        std::ifstream in(kSource, std::ios::binary);
        std::vector<std::string> read;
        std::string line;
        while (std::getline(in, line))
            read.push_back(line);
        return read;
    }();
    return lines;
}

std::size_t SourceBytes()
{
    std::size_t bytes = 0;
    for (const std::string& line : SourceLines())
        bytes += line.size() + 1;
    return bytes;
}

template <typename Question>
void EveryLine(benchmark::State& state, Question question)
{
    if (!LoadShippedSettings() || SourceLines().empty()) {
        state.SkipWithError("the shipped settings or latex.ltx cannot be read");
        return;
    }
    for (auto _ : state) {
        std::size_t yes = 0;
        for (const std::string& line : SourceLines())
            yes += question(line);
        benchmark::DoNotOptimize(yes);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * SourceBytes()));
    state.counters["lines"] = static_cast<double>(SourceLines().size());
}

void HasNoTexCommentPerLine(benchmark::State& state)
{
    EveryLine(state, [](const std::string& line) { return HasNoTexComment(line, "latex.ltx"); });
}
void IsParagraphLinePerLine(benchmark::State& state)
{
    EveryLine(state, [](const std::string& line) { return IsParagraphLine(line, "latex.ltx"); });
}
BENCHMARK(HasNoTexCommentPerLine)->Unit(benchmark::kMillisecond);
BENCHMARK(IsParagraphLinePerLine)->Unit(benchmark::kMillisecond);

// grep counting the lines with a per cent sign not after a backslash, the same file, its
// start-up included (page cache warm).
void GrepUnescapedPercent(benchmark::State& state)
{
    std::string command = std::string("grep -cP '(?<!\\\\)%' ") + kSource + " > /dev/null";
    for (auto _ : state)
        benchmark::DoNotOptimize(std::system(command.c_str()));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * SourceBytes()));
}
BENCHMARK(GrepUnescapedPercent)->Unit(benchmark::kMillisecond)->UseRealTime();

// A "}" typed at column 11,110 of a line of text: the shipped entries, and a table of 997
// entries that all end in "}" and whose prefixes the line does not hold, so each searches the
// whole line backwards.
void ActiveStringAfterTypedBrace(benchmark::State& state)
{
    if (!LoadShippedSettings()) {
        state.SkipWithError("the shipped settings cannot be read");
        return;
    }
    ActiveStringTable table;
    if (state.range(0) == 0) {
        for (const auto& e : Settings.ActiveStringTable->Entries)
            table.Entries.push_back(std::make_unique<ActiveString>(*e));
    } else {
        for (std::size_t i = 0; i < MaxActiveStrings; ++i) {
            auto e = std::make_unique<ActiveString>();
            e->Pattern = "\\absent" + std::to_string(i) + "{?}";
            e->Action = "InsertText(\"x\")";
            e->OnTyping = 1;
            table.Entries.push_back(std::move(e));
        }
    }
    PrepareActiveStrings(table);
    std::string line;
    while (line.size() < 11109)
        line += "We find $E = mc^2$ in \\cite{knuth84} and see \\ref{fig:one}. ";
    line.resize(11109);
    line += '}';
    for (auto _ : state)
        benchmark::DoNotOptimize(
            RunActiveString(table, "a.tex", line, static_cast<LONG>(line.size()), ActiveStringMode::Typed));
    state.counters["entries"] = static_cast<double>(table.Entries.size());
}
BENCHMARK(ActiveStringAfterTypedBrace)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
