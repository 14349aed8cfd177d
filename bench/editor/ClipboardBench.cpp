// Speed of the clipboard transfer on a 12 MB text (LaTeX's base sources, repeated): Copy of
// the whole document to the desktop's clipboard (with the conversion to Unicode), Paste of
// the program's own clipboard text and of a text another program put there (converted back
// to cp1252), and Undo All after the paste. Side by side: vim reading the same text from a
// file, yanking all of it, and putting it again.
#include "bench/support/BufferText.h"
#include "core/services/MessageBoxes.h"
#include "core/settings/Preferences.h"
#include "core/settings/SettingsRecords.h"
#include "editor/TextBuffer.h"
#include "winapi/host/HostInput.h"
#include "winapi/host/QtApplication.h"
#include "winapi/kernel/GlobalMemory.h"
#include "winapi/user/Clipboard.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <unistd.h>

namespace {

const char* const kFolder = "/usr/share/texlive/texmf-dist/tex/latex/base/";
const char* const kSources[] = {"lppl.tex", "sample2e.tex", "fonttext.ltx", "hyphen.ltx", "preload.ltx"};
constexpr size_t kTargetBytes = 12000000;

// The text with LF ends, about 12 MB.
const std::string& Text()
{
    static const std::string text = [] {
        std::string source, t;
        for (const char* name : kSources) {
            std::ifstream in(std::string(kFolder) + name, std::ios::binary);
            std::stringstream buffer;
            buffer << in.rdbuf();
            source += buffer.str();
        }
        std::string lf;
        for (char c : source)
            if (c != '\r')
                lf += c;
        while (!lf.empty() && t.size() < kTargetBytes)
            t += lf;
        return t;
    }();
    return text;
}

// The same text as CF_TEXT carries it: CR LF between the lines.
std::string ClipboardForm(const std::string& text)
{
    std::string out;
    out.reserve(text.size() + text.size() / 20);
    for (char c : text) {
        if (c == '\n')
            out += '\r';
        out += c;
    }
    return out;
}

bool Prepare()
{
    static bool ready = [] {
        EnsureQtApplication();
        AllocateFirstSettingsRecords();
        AllocateRemainingSettingsRecords();
        Settings.Preferences->UndoBufferSize = 200000000;
        SetStandardBoxSink([](const char*, const char*, unsigned, int, int) {});
        return !Text().empty();
    }();
    return ready;
}

std::unique_ptr<TextBuffer> Document(const std::string& text)
{
    auto b = std::make_unique<TextBuffer>(0, DefaultMaxLineLength);
    FillBufferWithText(*b, text);
    b->ChangeBits = 0;
    return b;
}

void SelectAll(TextBuffer& b)
{
    b.MoveTo(0, 0);
    b.AnchorCol = 0;
    b.AnchorLine = 0;
    b.SelectionMode = 1;
    b.MoveTo(0, b.LineCount);
}

// The program's own text on the clipboard, as a copy in the program leaves it.
void OwnClipboardText()
{
    std::string text = ClipboardForm(Text());
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, static_cast<DWORD>(text.size() + 1));
    std::memcpy(GlobalLock(h), text.c_str(), text.size() + 1);
    GlobalUnlock(h);
    OpenClipboard(0);
    EmptyClipboard();
    SetClipboardData(CF_TEXT, h);
    CloseClipboard();
}

void BM_CopyWholeDocument(benchmark::State& state)
{
    if (!Prepare()) {
        state.SkipWithError("the LaTeX base files are absent");
        return;
    }
    auto b = Document(Text());
    for (auto _ : state) {
        SelectAll(*b);
        if (b->CutCopySelection(false, 5) < 0)
            state.SkipWithError("nothing copied");
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * Text().size()));
}
BENCHMARK(BM_CopyWholeDocument)->Unit(benchmark::kMillisecond)->UseRealTime();

void PasteInto(benchmark::State& state, bool ownText)
{
    if (!Prepare()) {
        state.SkipWithError("the LaTeX base files are absent");
        return;
    }
    if (ownText)
        OwnClipboardText();
    else
        SetHostClipboardText(ClipboardForm(Text()));  // cp1252 text of ASCII only: the same bytes
    for (auto _ : state) {
        state.PauseTiming();
        auto b = Document("\\documentclass{article}\n\\begin{document}\n\\end{document}\n");
        b->MoveTo(0, 2);
        state.ResumeTiming();
        if (b->Paste(0) < 0)
            state.SkipWithError("nothing pasted");
        state.PauseTiming();
        b.reset();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * Text().size()));
}

void BM_PasteOwnClipboardText(benchmark::State& state) { PasteInto(state, true); }
BENCHMARK(BM_PasteOwnClipboardText)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PasteAnotherProgramsText(benchmark::State& state) { PasteInto(state, false); }
BENCHMARK(BM_PasteAnotherProgramsText)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_UndoAllAfterPaste(benchmark::State& state)
{
    if (!Prepare()) {
        state.SkipWithError("the LaTeX base files are absent");
        return;
    }
    OwnClipboardText();
    for (auto _ : state) {
        state.PauseTiming();
        auto b = Document("\\documentclass{article}\n\\begin{document}\n\\end{document}\n");
        b->MoveTo(0, 2);
        b->Paste(0);
        state.ResumeTiming();
        while (b->CanUndo())
            if (b->Undo() < 0)
                break;
        state.PauseTiming();
        if (b->LineCount != 3)
            state.SkipWithError("Undo All did not give the text back");
        b.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_UndoAllAfterPaste)->Unit(benchmark::kMillisecond)->UseRealTime();

// vim on the same text in a scratch file: reading it and quitting, and reading it, yanking
// all lines and putting them after the last.
void RunVim(benchmark::State& state, const char* commands)
{
    if (!Prepare()) {
        state.SkipWithError("the LaTeX base files are absent");
        return;
    }
    std::string path = "/tmp/tarnel-clipboard-bench-" + std::to_string(getpid()) + ".tex";
    {
        std::ofstream out(path, std::ios::binary);
        out << Text();
    }
    std::string line = std::string("vim -es -u NONE ") + commands + " '" + path + "' >/dev/null 2>&1";
    for (auto _ : state)
        if (std::system(line.c_str()) != 0)
            state.SkipWithError("vim failed");
    std::remove(path.c_str());
}

void BM_PeerVimRead(benchmark::State& state) { RunVim(state, "-c 'q!'"); }
BENCHMARK(BM_PeerVimRead)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PeerVimYankAll(benchmark::State& state) { RunVim(state, "-c 'silent %y' -c 'q!'"); }
BENCHMARK(BM_PeerVimYankAll)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PeerVimYankAndPutAll(benchmark::State& state) { RunVim(state, "-c 'silent %y' -c 'silent $put' -c 'q!'"); }
BENCHMARK(BM_PeerVimYankAndPutAll)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
