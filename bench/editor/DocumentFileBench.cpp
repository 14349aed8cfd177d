// Reading a document file into a document window and saving it back, for expl3-code.tex of
// TeX Live repeated to about 1.2, 12.4 and 120 MB; the heap growth of a read as a multiple of
// the file size; and, in the same run, what `vim -es -u NONE -c q FILE` and `wc -l FILE`
// need for the same files (whole processes, started through the shell).
// Saves replace the file as always but without forcing it to the disk, to measure the
// program's own cost rather than the disk's.
#include "core/services/FrameWindows.h"
#include "core/services/PrivateMessages.h"
#include "core/settings/SettingsRecords.h"
#include "editor/DocumentWindow.h"
#include "winapi/kernel/FileServices.h"
#include "winapi/kernel/TextFile.h"
#include "winapi/user/Queue.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <malloc.h>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

const char* const kSource = "/usr/share/texlive/texmf-dist/tex/latex/l3kernel/expl3-code.tex";

// The source repeated to at least `megabytes` tenths of a megabyte; made once per size.
std::string TestFile(int tenths)
{
    std::string path = TempFolder() + "/tarnel-bench-" + std::to_string(tenths) + ".tex";
    std::ifstream probe(path);
    if (probe)
        return path;
    std::ifstream in(kSource, std::ios::binary);
    std::string source((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::ofstream out(path, std::ios::binary);
    long long wanted = tenths * 100000LL, written = 0;
    while (written < wanted && !source.empty()) {
        out << source;
        written += static_cast<long long>(source.size());
    }
    return path;
}

long long FileSize(const std::string& path) { return DosGetFileStamp(path.c_str()).Size; }

std::size_t HeapInUse()
{
    struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

struct Documents {
    Documents()
    {
        AllocateFirstSettingsRecords();
        AllocateRemainingSettingsRecords();
        Settings.ConversionTableSet->KeepOriginalEoln = 1;
        Settings.TabSettings->DisplayTabs = 1;
        FrameAlive = true;
        Frame = std::make_unique<Window>(nullptr, "frame");
        Frame->Attr.W = 800;
        Frame->Attr.H = 600;
        Frame->Create();
        FrameHandle = Frame->Handle;
        SetReplacementCommit(false);
    }
    ~Documents()
    {
        SetReplacementCommit(true);
        Frame.reset();
        FrameAlive = false;
        FrameHandle = 0;
        FreeSettingsRecords();
    }
    DocumentWindow* Open(const std::string& path)
    {
        DocumentWindow* doc = Frame->MakeChild<DocumentWindow>(WORD(1), path.c_str());
        doc->Attr.W = 640;
        doc->Attr.H = 480;
        doc->Create();
        doc->Buffer.KeepOwnLineEnds = true;
        return doc;
    }
    void Close(DocumentWindow* doc)
    {
        doc->Buffer.Closing = true;
        DestroyWindow(doc->Handle);
    }
    std::unique_ptr<Window> Frame;
};

void BM_ReadDocument(benchmark::State& state)
{
    std::string path = TestFile(static_cast<int>(state.range(0)));
    Documents docs;
    double growth = 0;
    LONG lines = 0;
    for (auto _ : state) {
        state.PauseTiming();
        DocumentWindow* doc = docs.Open(path);
        std::size_t before = HeapInUse();
        state.ResumeTiming();
        SendMessage(doc->Handle, UM_READ_FILE, 0, 0);
        state.PauseTiming();
        growth = static_cast<double>(HeapInUse() - before) / static_cast<double>(FileSize(path));
        lines = doc->Buffer.LineCount;
        docs.Close(doc);
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * FileSize(path));
    state.counters["MB"] = static_cast<double>(FileSize(path)) / 1e6;
    state.counters["lines"] = lines;
    state.counters["heap_x_file"] = growth;
}
BENCHMARK(BM_ReadDocument)->Arg(12)->Arg(124)->Arg(1200)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SaveDocument(benchmark::State& state)
{
    std::string source = TestFile(static_cast<int>(state.range(0)));
    std::string path = source + ".save.tex";
    std::ifstream in(source, std::ios::binary);
    std::ofstream(path, std::ios::binary) << in.rdbuf();
    Documents docs;
    DocumentWindow* doc = docs.Open(path);
    SendMessage(doc->Handle, UM_READ_FILE, 0, 0);
    for (auto _ : state)
        SendMessage(doc->Handle, UM_SAVE_FILE, 0, 0);
    state.SetBytesProcessed(state.iterations() * FileSize(path));
    state.counters["MB"] = static_cast<double>(FileSize(path)) / 1e6;
    docs.Close(doc);
    std::remove(path.c_str());
}
BENCHMARK(BM_SaveDocument)->Arg(12)->Arg(124)->Arg(1200)->Unit(benchmark::kMillisecond)->UseRealTime();

// A whole peer process on the same file.
void RunPeer(benchmark::State& state, const char* command)
{
    std::string path = TestFile(static_cast<int>(state.range(0)));
    std::string line = std::string(command) + " '" + path + "' >/dev/null 2>&1";
    for (auto _ : state)
        if (std::system(line.c_str()) != 0)
            state.SkipWithError(command);
    state.counters["MB"] = static_cast<double>(FileSize(path)) / 1e6;
}

void BM_PeerVimLoad(benchmark::State& state) { RunPeer(state, "vim -es -u NONE -c q"); }
BENCHMARK(BM_PeerVimLoad)->Arg(12)->Arg(124)->Arg(1200)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PeerWcLines(benchmark::State& state) { RunPeer(state, "wc -l"); }
BENCHMARK(BM_PeerWcLines)->Arg(12)->Arg(124)->Arg(1200)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
