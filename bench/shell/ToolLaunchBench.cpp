// Speed of running a tool: expanding the shipped pdflatex definition, and starting a program
// from its command line (split into an argument vector, started directly, waited for) side by
// side with the shell a TeX author would otherwise use (system(3), that is sh -c) on the same
// line.
#include "shell/tools/CommandParameters.h"
#include "winapi/kernel/ProgramLaunch.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <sys/wait.h>

namespace {

const char* const PdfLaTeX = "pdflatex -interaction=nonstopmode -cnf-line=max_print_line=10000 -jobname=\"%N\" "
                             "\"\\input{%B/tarnel-hooks}\\input{%N%T}\"";
const char* const TrueLine = "/bin/true -interaction=nonstopmode \"/home/ann/my paper/paper.tex\" x y z";

void BM_ExpandPdfLaTeXDefinition(benchmark::State& state)
{
    ExpansionContext context;
    context.InputFile = "/home/ann/my paper/chapter one.tex";
    context.ActiveFile = context.InputFile;
    context.Flags = 2;
    std::string out;
    for (auto _ : state) {
        ExpandCommandParameters(PdfLaTeX, out, 11366, context);
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_ExpandPdfLaTeXDefinition);

void BM_StartWithArgumentVector(benchmark::State& state)
{
    for (auto _ : state) {
        int pid = 0;
        if (StartProgram(SplitCommandLine(TrueLine), nullptr, pid) == 0)
            ::waitpid(pid, nullptr, 0);
    }
}
BENCHMARK(BM_StartWithArgumentVector)->Unit(benchmark::kMicrosecond);

void BM_PeerStartThroughShell(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(std::system(TrueLine));
}
BENCHMARK(BM_PeerStartThroughShell)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
