// A macro of 10,000 simple commands (2,500 times: go to a line, go to a column, insert a
// text, set the text to find) run by the interpreter on a small document (article.cls of TeX
// Live, 644 lines) in a document window on the offscreen platform; in the same run the same
// edits as a `vim -es -u NONE` script and as a `sed` script on the same text in a file (whole
// processes, started through the shell). The scratch files are removed at the end.
#include "bench/support/BufferText.h"
#include "core/initfile/InitFile.h"
#include "core/services/FrameWindows.h"
#include "core/settings/SettingsRecords.h"
#include "core/startup/DataFile.h"
#include "core/text/CharacterClasses.h"
#include "editor/DocumentWindow.h"
#include "shell/macros/MacroInterpreter.h"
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

const char* const kSource = "/usr/share/texlive/texmf-dist/tex/latex/base/article.cls";
constexpr int kRounds = 2500;  // four commands each
constexpr int kLines = 600;    // the edits go to lines 1..kLines

std::string Source()
{
    std::ifstream in(kSource, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (text.empty()) {
        std::fprintf(stderr, "%s is absent: editing generated text instead\n", kSource);
        for (int i = 0; i < 644; ++i)
            text += "\\newcommand\\section{\\@startsection {section}{1}{\\z@}}\n";
    }
    return text;
}

int LineOf(int round) { return 1 + (round * 37) % kLines; }

std::string Macro()
{
    std::string macro;
    for (int i = 0; i < kRounds; ++i)
        macro += "GOTOLine(" + std::to_string(LineOf(i)) + ");GOTOCol(3);InsertText('x');Find('\\section');";
    return macro;
}

struct MacroDocument {
    MacroDocument()
    {
        AllocateFirstSettingsRecords();
        AllocateRemainingSettingsRecords();
        const std::string ini = std::string(TARNEL_SOURCE_DIR) + "/data/tarnel.ini";
        Loaded = CheckInitFileHeader(ini, {}) && LoadInitFile(ini)
                 && LoadDataFile(std::string(TARNEL_SOURCE_DIR) + "/data/tarnel.dat");
        BuildCharClasses();
        FrameAlive = true;
        Frame = std::make_unique<Window>(nullptr, "frame");
        Frame->Attr.W = 800;
        Frame->Attr.H = 600;
        Frame->Create();
        FrameHandle = Frame->Handle;
        Doc = Frame->MakeChild<DocumentWindow>(WORD(1), "article.cls");
        Doc->Attr.W = 640;
        Doc->Attr.H = 480;
        Doc->Create();
        ActiveDocumentHandle = Doc->Handle;
    }
    void Fill(const std::string& text)
    {
        TextBuffer& b = Doc->Buffer;
        FillBufferWithText(b, text);
    }
    ~MacroDocument()
    {
        Doc->Buffer.Closing = true;
        DestroyWindow(Doc->Handle);
        Frame.reset();
        FrameAlive = false;
        FrameHandle = 0;
        ActiveDocumentHandle = 0;
        FreeDataFileTables();
        FreeSettingsRecords();
    }
    bool Loaded = false;
    std::unique_ptr<Window> Frame;
    DocumentWindow* Doc = nullptr;
};

void BM_MacroOfTenThousandCommands(benchmark::State& state)
{
    MacroDocument document;
    if (!document.Loaded) {
        state.SkipWithError("the shipped initialization or data file cannot be read");
        return;
    }
    const std::string text = Source();
    const std::string macro = Macro();
    bool ok = true;
    for (auto _ : state) {
        state.PauseTiming();
        document.Fill(text);
        state.ResumeTiming();
        ok = RunMacro(macro) && ok;
    }
    if (!ok)
        state.SkipWithError("the macro reported an error");
    state.counters["commands"] = 4 * kRounds;
    state.SetItemsProcessed(state.iterations() * 4 * kRounds);
}
BENCHMARK(BM_MacroOfTenThousandCommands)->Unit(benchmark::kMillisecond);

// The same edits for the peers, and the text they work on.
struct PeerFiles {
    PeerFiles() : Folder(TempFolder())
    {
        std::ofstream(Folder + "/tarnel-bench-macro.tex", std::ios::binary) << Source();
        std::ofstream vim(Folder + "/tarnel-bench-macro.vim", std::ios::binary);
        std::ofstream sed(Folder + "/tarnel-bench-macro.sed", std::ios::binary);
        for (int i = 0; i < kRounds; ++i) {
            vim << "call cursor(" << LineOf(i) << ", 3)\nnormal! ix\nlet @/ = '\\\\section'\n";
            // sed applies its commands line by line, so each insertion is an address and a
            // substitution at the third column (lines shorter than two columns get nothing).
            sed << LineOf(i) << "s/^\\(..\\)/\\1x/\n";
        }
        vim << "w! " << Folder << "/tarnel-bench-macro.out\nqa!\n";
    }
    ~PeerFiles()
    {
        for (const char* name : {"tex", "vim", "sed", "out"})
            std::remove((Folder + "/tarnel-bench-macro." + name).c_str());
    }
    std::string Path(const char* extension) const { return Folder + "/tarnel-bench-macro." + extension; }
    std::string Folder;
};
const PeerFiles& ThePeerFiles()
{
    static const PeerFiles files;
    return files;
}

void RunPeer(benchmark::State& state, const std::string& command)
{
    for (auto _ : state) {
        if (std::system(command.c_str()) != 0) {
            state.SkipWithError(("failed: " + command).c_str());
            return;
        }
    }
    state.SetItemsProcessed(state.iterations() * 4 * kRounds);
}

void BM_PeerVimScript(benchmark::State& state)
{
    const PeerFiles& f = ThePeerFiles();
    RunPeer(state, "vim -es -u NONE -S " + f.Path("vim") + " " + f.Path("tex") + " >/dev/null 2>&1");
}
BENCHMARK(BM_PeerVimScript)->Unit(benchmark::kMillisecond);

void BM_PeerSedScript(benchmark::State& state)
{
    const PeerFiles& f = ThePeerFiles();
    RunPeer(state, "sed -f " + f.Path("sed") + " " + f.Path("tex") + " > " + f.Path("out"));
}
BENCHMARK(BM_PeerSedScript)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
