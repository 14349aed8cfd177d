// Reading and writing text files line by line, as the settings, data and macro files are.
#include "winapi/kernel/TextFile.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <unistd.h>

namespace {
// The process id keeps runs at the same time apart. Both benchmarks use this one path, so each
// removes the file when it ends.
std::string ScratchPath()
{
    return "/tmp/tarnel-bench-textfile-" + std::to_string(::getpid());
}

void WriteLines(benchmark::State& state)
{
    std::string path = ScratchPath();
    std::string line(static_cast<std::size_t>(state.range(0)), 'x');
    for (auto _ : state) {
        TextFile file;
        file.Create(path.c_str());
        for (int i = 0; i < 100000; ++i)
            file.WriteLine(line);
        // Closing is inside the timed loop, so whatever it still has to write counts too.
        benchmark::DoNotOptimize(file.Close());
    }
    // Two bytes per line are counted for the line end: with lines of 20 characters an iteration
    // stands for 2,200,000 bytes.
    state.SetBytesProcessed(state.iterations() * 100000 * (state.range(0) + 2));
    std::remove(path.c_str());
}

void ReadLines(benchmark::State& state)
{
    std::string path = ScratchPath();
    std::string line(static_cast<std::size_t>(state.range(0)), 'x');
    {
        // The file is written and closed before the timed loop, which then measures opening and
        // reading only.
        TextFile file;
        file.Create(path.c_str());
        for (int i = 0; i < 100000; ++i)
            file.WriteLine(line);
        file.Close();
    }
    // Declared outside the loop so that its storage can be reused from line to line.
    std::string read;
    for (auto _ : state) {
        TextFile file;
        file.OpenRead(path.c_str());
        while (file.ReadLine(read, 286))
            benchmark::DoNotOptimize(read.data());
    }
    state.SetBytesProcessed(state.iterations() * 100000 * (state.range(0) + 2));
    std::remove(path.c_str());
}
}

BENCHMARK(WriteLines)->Arg(20)->Arg(200);
BENCHMARK(ReadLines)->Arg(20)->Arg(200);
BENCHMARK_MAIN();
