// Long operations poll for cancel once per line, up to 16,000,000 times in one operation;
// this measures a poll on an empty queue inside a busy phase, and one that returns at once
// at the extra yield level (as typing's polls do).
#include "bench/support/BenchFrame.h"
#include "core/services/Busy.h"
#include "winapi/user/Window.h"

#include <benchmark/benchmark.h>

namespace {
constexpr int kPolls = 16'000'000;

void BM_PollCancelInBusyPhase(benchmark::State& state)
{
    BenchFrame frame;
    BeginBusy();
    for (auto _ : state)
        benchmark::DoNotOptimize(PollCancel());
    EndBusy();
}
BENCHMARK(BM_PollCancelInBusyPhase)->Iterations(kPolls)->Unit(benchmark::kNanosecond);

void BM_PollCancelAtExtraYieldLevel(benchmark::State& state)
{
    BenchFrame frame;
    Settings.ConfigurationSettings->ExtraYieldOn = 1;
    Settings.ConfigurationSettings->ExtraYieldLevel = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(PollCancel());
}
BENCHMARK(BM_PollCancelAtExtraYieldLevel)->Iterations(kPolls)->Unit(benchmark::kNanosecond);
}

BENCHMARK_MAIN();
