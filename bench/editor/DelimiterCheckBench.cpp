// Speed of the delimiter checker over a 12.4 MB text that it passes to its end, with the
// shipped delimiter settings; the summary is asserted. The text is the files of LaTeX's base
// that pass (expl3-code.tex does not: its catcode tricks leave "$" and groups unbalanced),
// repeated.
#include "core/initfile/InitFile.h"
#include "core/services/MessageBoxes.h"
#include "core/settings/SettingsRecords.h"
#include "core/text/CharacterClasses.h"
#include "editor/delimiters/DelimiterChecker.h"
#include "editor/delimiters/MatchDelimiter.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace {

const char* const kFolder = "/usr/share/texlive/texmf-dist/tex/latex/base/";
const char* const kSources[] = {"lppl.tex", "sample2e.tex", "fonttext.ltx", "hyphen.ltx", "preload.ltx"};
constexpr size_t kTargetBytes = 12400000;

// The static initializer runs on the first call only, so both benchmarks share one load of the
// settings. A failed load is remembered as false, and each caller then skips its run with an
// error.
bool LoadSettings()
{
    static bool loaded = [] {
        AllocateFirstSettingsRecords();
        AllocateRemainingSettingsRecords();
        std::string path = std::string(TARNEL_SOURCE_DIR) + "/data/tarnel.ini";
        // The header must pass its check first; when it fails, && keeps the file from being loaded
        // at all.
        bool ok = CheckInitFileHeader(path, {}) && LoadInitFile(path);
        BuildCharClasses();
        return ok;
    }();
    return loaded;
}

// A source that cannot be opened adds nothing, so the result is empty only when none of them gives
// any bytes.
std::string Text()
{
    std::string source, text;
    for (const char* name : kSources) {
        std::ifstream in(std::string(kFolder) + name, std::ios::binary);
        std::stringstream buffer;
        buffer << in.rdbuf();
        source += buffer.str();
    }
    // Without this exit the loop below would never end, since appending an empty source does not
    // make the text grow.
    if (source.empty())
        return text;
    // Whole copies are appended, so the text ends where a source file ends and overshoots the
    // target by less than one copy.
    while (text.size() < kTargetBytes)
        text += source;
    return text;
}

std::unique_ptr<TextBuffer> Document(const std::string& text)
{
    auto b = std::make_unique<TextBuffer>(0, DefaultMaxLineLength);
    b->FileNameRef = "latex-base.tex";
    b->TableOnly = true;
    LONG line = 0;
    std::string_view rest = text;
    while (!rest.empty()) {
        size_t end = rest.find('\n');
        std::string_view piece = rest.substr(0, end);
        b->PutLineLen(line++, piece.data(), static_cast<LONG>(piece.size()));
        // A last line without LF has end at npos, so the rest is dropped whole; end + 1 would wrap
        // to 0 and the loop would not finish.
        rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
    }
    b->LineCount = line;
    b->TableOnly = false;
    b->LoadLine(0);
    return b;
}

void CheckWholeDocument(benchmark::State& state)
{
    if (!LoadSettings()) {
        state.SkipWithError("the shipped settings cannot be read");
        return;
    }
    std::string text = Text();
    if (text.empty()) {
        state.SkipWithError("the LaTeX base files are absent");
        return;
    }
    auto b = Document(text);
    std::string shown;
    // The sink writes to the local string, so it has to be replaced before this function returns;
    // the break on a failed check still passes that line.
    SetStandardBoxSink([&](const char*, const char* t, unsigned, int, int) { shown = t; });
    DelimiterCheckView view;
    DelimiterChecker checker(*b, view);
    for (auto _ : state) {
        b->MoveTo(0, 0);
        DelimiterCheckResult r = checker.Check(CheckPlain | CheckSummary, {0, 0}, {0, b->LineCount + 1});
        benchmark::DoNotOptimize(r);
        // rfind with position 0 is a prefix test, so whatever follows this sentence in the summary
        // does not matter.
        if (shown.rfind("No Delimiters Errors Detected.", 0) != 0) {
            state.SkipWithError(("the text does not pass: " + shown).c_str());
            break;
        }
    }
    SetStandardBoxSink({});
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
    state.counters["lines"] = static_cast<double>(b->LineCount);
}
BENCHMARK(CheckWholeDocument)->Unit(benchmark::kMillisecond);

// The jump from a \begin to its \end four screens (of 50 lines) below, across nested
// environments, groups and inline math, with the slow-mode delay at 0.
void JumpToEndFourScreensAway(benchmark::State& state)
{
    if (!LoadSettings()) {
        state.SkipWithError("the shipped settings cannot be read");
        return;
    }
    Settings.DelimiterTable->SlowModeDelay = 0;
    std::string text = "\\begin{proof}\n";
    for (int i = 0; i < 200; ++i)
        text += i % 10 == 0 ? "\\begin{itemize}\\item $f(x) = \\left[ a_{i} \\right]$ (see \\cite{k}).\\end{itemize}\n"
                            : "Some words of the proof with $x^{2}$ and {\\em emphasis} (and more).\n";
    text += "\\end{proof}\n";
    auto b = Document(text);
    DelimiterCheckView view;
    for (auto _ : state) {
        b->MoveTo(2, 0);
        bool found = JumpToMatchingDelimiter(*b, view);
        if (!found || b->CurLine != 201) {
            state.SkipWithError("the jump did not reach the \\end");
            break;
        }
    }
}
BENCHMARK(JumpToEndFourScreensAway)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
