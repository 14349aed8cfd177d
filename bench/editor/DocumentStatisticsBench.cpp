// Word Count statistics of a 12.4 MB text (ten copies of expl3-code.tex of TeX Live) with the
// shipped TeX options: through the document window (busy state, a cancel poll after each line)
// and the counting alone; and, in the same run, `wc -w` and `wc -l` on the same text as a
// file (whole processes, started through the shell). The file is removed at the end.
#include "bench/support/BufferText.h"
#include "core/initfile/InitFile.h"
#include "core/services/FrameWindows.h"
#include "core/settings/SettingsRecords.h"
#include "core/text/CharacterClasses.h"
#include "editor/DocumentStatistics.h"
#include "editor/DocumentWindow.h"
#include "winapi/kernel/FileServices.h"
#include "winapi/user/Window.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

namespace {

// Counts words, lines and commands in one large text and times it three ways: through a document
// window, by calling the counter directly on that window's buffer, and with outside processes
// reading a file. Text() builds the text once, and the other parts draw on it; when it comes back
// empty the benchmarks skip themselves before setting anything up. Each in-process benchmark owns
// a StatisticsDocument, which fills global settings and frame state before the timed loop and
// gives them back after it.
const char* const kSource = "/usr/share/texlive/texmf-dist/tex/latex/l3kernel/expl3-code.tex";
constexpr int kCopies = 10;

const std::string& Text()
{
    static const std::string text = [] {
        std::ifstream in(kSource, std::ios::binary);
        std::string source((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::string all;
        for (int i = 0; i < kCopies && !source.empty(); ++i)
            all += source;
        return all;
    }();
    return text;
}

// The text as a file for the peers, made once and removed when the program ends.
struct PeerFile {
    // The unnamed stream is destroyed at the end of the statement, which flushes and closes the
    // file, so a process started later reads the whole text.
    PeerFile() : Path(TempFolder() + "/tarnel-bench-statistics.tex") { std::ofstream(Path, std::ios::binary) << Text(); }
    ~PeerFile() { std::remove(Path.c_str()); }
    std::string Path;
};
const PeerFile& ThePeerFile()
{
    // Made on the first call, which RunPeer makes while building its command line, so writing the
    // file is not timed.
    static const PeerFile file;
    return file;
}

struct StatisticsDocument {
    StatisticsDocument()
    {
        AllocateFirstSettingsRecords();
        AllocateRemainingSettingsRecords();
        const std::string ini = std::string(TARNEL_SOURCE_DIR) + "/data/tarnel.ini";
        // The settings are loaded only if the header check passes. A failure does not stop the
        // construction, it is only recorded in Loaded.
        Loaded = CheckInitFileHeader(ini, {}) && LoadInitFile(ini);
        BuildCharClasses();
        FrameAlive = true;
        Frame = std::make_unique<Window>(nullptr, "frame");
        Frame->Attr.W = 800;
        Frame->Attr.H = 600;
        Frame->Create();
        FrameHandle = Frame->Handle;
        Doc = Frame->MakeChild<DocumentWindow>(WORD(1), "expl3-code.tex");
        Doc->Attr.W = 640;
        Doc->Attr.H = 480;
        Doc->Create();
        TextBuffer& b = Doc->Buffer;
        FillBufferWithText(b, Text());
    }
    ~StatisticsDocument()
    {
        // The buffer is marked while it still exists, then the child window goes before its frame,
        // and the settings records are freed last.
        Doc->Buffer.Closing = true;
        DestroyWindow(Doc->Handle);
        Frame.reset();
        FrameAlive = false;
        FrameHandle = 0;
        FreeSettingsRecords();
    }
    bool Loaded = false;
    std::unique_ptr<Window> Frame;
    // Not owned: the frame makes the window, and the destructor only destroys it through its
    // handle.
    DocumentWindow* Doc = nullptr;
};

void Report(benchmark::State& state, const DocumentStatistics& s)
{
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * Text().size()));
    // Decimal megabytes: 12,400,000 bytes are shown as 12.4.
    state.counters["MB"] = static_cast<double>(Text().size()) / 1e6;
    state.counters["lines"] = s.Lines;
    state.counters["words"] = s.Words;
    state.counters["commands"] = s.Commands;
}

void BM_ComputeStatisticsOfTheDocument(benchmark::State& state)
{
    if (Text().empty()) {
        state.SkipWithError("expl3-code.tex is absent");
        return;
    }
    StatisticsDocument d;
    if (!d.Loaded) {
        state.SkipWithError("the shipped settings cannot be read");
        return;
    }
    DocumentStatistics s;
    for (auto _ : state)
        benchmark::DoNotOptimize(d.Doc->ComputeStatistics(s));
    Report(state, s);
}
// Wall time, so that the figures compare with the wc runs, whose work happens in child processes
// that this process's CPU time leaves out.
BENCHMARK(BM_ComputeStatisticsOfTheDocument)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CountStatisticsAlone(benchmark::State& state)
{
    if (Text().empty()) {
        state.SkipWithError("expl3-code.tex is absent");
        return;
    }
    StatisticsDocument d;
    DocumentStatistics s;
    const TextBuffer& b = d.Doc->Buffer;
    for (auto _ : state)
        benchmark::DoNotOptimize(CountStatistics(b, WholeTextStatisticsRange(b), "expl3-code.tex", s));
    Report(state, s);
}
BENCHMARK(BM_CountStatisticsAlone)->Unit(benchmark::kMillisecond)->UseRealTime();

void RunPeer(benchmark::State& state, const char* command)
{
    if (Text().empty()) {
        state.SkipWithError("expl3-code.tex is absent");
        return;
    }
    // The single quotes keep a path with spaces as one argument.
    const std::string line = std::string(command) + " '" + ThePeerFile().Path + "' >/dev/null 2>&1";
    for (auto _ : state)
        if (std::system(line.c_str()) != 0)
            state.SkipWithError(command);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * Text().size()));
    state.counters["MB"] = static_cast<double>(Text().size()) / 1e6;
}

void BM_PeerWcWords(benchmark::State& state) { RunPeer(state, "wc -w"); }
BENCHMARK(BM_PeerWcWords)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PeerWcLines(benchmark::State& state) { RunPeer(state, "wc -l"); }
BENCHMARK(BM_PeerWcLines)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
