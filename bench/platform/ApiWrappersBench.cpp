// The cost of one wrapped call through the 32-bit bridge against the 16-bit function.
#include "platform/ApiWrappers.h"
#include "platform/PlatformFlags.h"

#include "winapi/kernel/FileHandles.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <unistd.h>

namespace {
// Times a one-byte read through ApiLRead on a temporary file named after the process, with
// Load32BitApi called first for argument 1 and left out for argument 0.
void ReadThroughWrapper(benchmark::State& state)
{
    ResetPlatformFlags();
    if (state.range(0))
        Load32BitApi();
    std::string path = "/tmp/tarnel-bench-wrapper-" + std::to_string(::getpid());
    LONG file = ApiLCreat(path.c_str(), 0);
    ApiLWrite(file, "x", 1);
    char byte;
    for (auto _ : state) {
        // The read moves past the single byte, so each pass must seek back; both variants pay for
        // this call.
        _llseek(file, 0, FILE_BEGIN_POS);
        benchmark::DoNotOptimize(ApiLRead(file, &byte, 1));
    }
    ApiLClose(file);
    std::remove(path.c_str());
    Unload32BitApi();
    state.SetLabel(state.range(0) ? "bridge up" : "16-bit");
}
}

BENCHMARK(ReadThroughWrapper)->Arg(0)->Arg(1);
BENCHMARK_MAIN();
