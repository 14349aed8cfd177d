// Reading the largest Interface file the format allows: 2,501 items, each with a text and a
// macro, plus the event macros, read into a definition (no dialog opens). In the same run the
// nearest peers on the same file: `sed` extracting every item's text and macro, and `grep -c`
// counting the items (whole processes, started through the shell). The scratch files are
// removed at the end.
#include "core/settings/SettingsRecords.h"
#include "core/text/CharacterClasses.h"
#include "shell/interface/DialogDefinition.h"
#include "shell/interface/InterfaceFile.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

namespace {

struct ScratchFiles {
    ScratchFiles() : Folder(TempFolder())
    {
        std::ofstream out(Path("ifc"), std::ios::binary);
        out << "Interface[The Largest List];\n_Start[GOTOLine(1)];_Exit[Center];\n";
        for (int k = 0; k < DefinitionItemLimit; ++k)
            out << "Item[\\label{item:" << k << "} a text of some length]][InsertText('\\ref{item:" << k
                << "}');NewLine];\n";
        out << "Gather*[\\label,{,}];\nFollow;NoExit;Large;\nEnd.\n";
    }
    ~ScratchFiles()
    {
        for (const char* name : {"ifc", "out"})
            std::remove(Path(name).c_str());
    }
    std::string Path(const char* name) const { return Folder + "/tarnel-bench-interface." + name; }
    static std::string TempFolder()
    {
        const char* tmp = std::getenv("TMPDIR");
        return tmp && *tmp ? tmp : "/tmp";
    }
    std::string Folder;
};

const ScratchFiles& Files()
{
    static const ScratchFiles files;
    return files;
}

void BM_ReadLargestInterfaceFile(benchmark::State& state)
{
    AllocateFirstSettingsRecords();
    AllocateRemainingSettingsRecords();
    BuildCharClasses();
    std::size_t items = 0;
    SetDefinitionSink([&](std::unique_ptr<DialogDefinition> d) { items = d->Items.size(); });
    const std::string path = Files().Path("ifc");
    for (auto _ : state) {
        if (!RunInterfaceFile(path) || items != static_cast<std::size_t>(DefinitionItemLimit)) {
            state.SkipWithError("the file was not read");
            break;
        }
    }
    SetDefinitionSink({});
    FreeSettingsRecords();
}
BENCHMARK(BM_ReadLargestInterfaceFile)->Unit(benchmark::kMillisecond);

void RunPeer(benchmark::State& state, const std::string& command)
{
    for (auto _ : state) {
        if (std::system(command.c_str()) != 0) {
            state.SkipWithError(("failed: " + command).c_str());
            break;
        }
    }
}

void BM_PeerSedItems(benchmark::State& state)
{
    RunPeer(state, "sed -n 's/^Item\\[\\(.*\\)\\]\\[\\(.*\\)\\];$/\\1\\t\\2/p' " + Files().Path("ifc") + " > " +
                       Files().Path("out"));
}
BENCHMARK(BM_PeerSedItems)->Unit(benchmark::kMillisecond);

void BM_PeerGrepCount(benchmark::State& state)
{
    RunPeer(state, "grep -c '^Item' " + Files().Path("ifc") + " > " + Files().Path("out"));
}
BENCHMARK(BM_PeerGrepCount)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
