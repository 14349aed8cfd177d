// A delay that pumps messages (macro waits, paced progress) must leave the processor free
// while it waits. This measures the processor time that a 2-second DelayWithMessages takes:
// on an empty queue, and at the extra yield level with a message left waiting, which the
// poll may not take. For comparison, in the same run: the same wait as a loop that polls
// until the time is up, and the shell's `sleep 2`.
#include "bench/support/BenchFrame.h"
#include "core/services/Busy.h"
#include "winapi/kernel/Clock.h"
#include "winapi/user/Queue.h"
#include "winapi/user/Window.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

extern char** environ;

namespace {
constexpr WORD kDelayMs = 2000;

double CpuSeconds(int who)
{
    rusage usage {};
    ::getrusage(who, &usage);
    auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// Runs wait() once per iteration and reports the processor time it took, in milliseconds
// and as a share of one core over the wall time.
template <class Wait>
void MeasureWait(benchmark::State& state, int who, Wait wait)
{
    double cpu = 0, wall = 0;
    for (auto _ : state) {
        double cpuBefore = CpuSeconds(who);
        auto wallBefore = std::chrono::steady_clock::now();
        wait();
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - wallBefore).count();
        cpu += CpuSeconds(who) - cpuBefore;
    }
    state.counters["cpu_ms"] = cpu * 1000 / static_cast<double>(state.iterations());
    state.counters["wall_ms"] = wall * 1000 / static_cast<double>(state.iterations());
    state.counters["core_percent"] = wall > 0 ? 100 * cpu / wall : 0;
}

void BM_DelayWithMessages(benchmark::State& state)
{
    BenchFrame frame;
    MeasureWait(state, RUSAGE_SELF, [] { DelayWithMessages(kDelayMs); });
}
BENCHMARK(BM_DelayWithMessages)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_DelayWithMessagesAtExtraYieldLevel(benchmark::State& state)
{
    BenchFrame frame;
    Settings.ConfigurationSettings->ExtraYieldOn = 1;
    Settings.ConfigurationSettings->ExtraYieldLevel = 0;
    PostMessage(FrameHandle, WM_USER, 0, 0);  // stays queued: the poll takes nothing
    MeasureWait(state, RUSAGE_SELF, [] { DelayWithMessages(kDelayMs); });
    DiscardQueuedMessages();
}
BENCHMARK(BM_DelayWithMessagesAtExtraYieldLevel)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The wait as a loop that polls until the time is up, as the delay was written before.
void BM_PollingUntilTheTimeIsUp(benchmark::State& state)
{
    BenchFrame frame;
    MeasureWait(state, RUSAGE_SELF, [] {
        DWORD start = GetCurrentTime();
        while (GetCurrentTime() - start < kDelayMs && !PollCancel()) {
        }
    });
}
BENCHMARK(BM_PollingUntilTheTimeIsUp)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SleepCommand(benchmark::State& state)
{
    MeasureWait(state, RUSAGE_CHILDREN, [] {
        char name[] = "sleep", seconds[] = "2";
        char* argv[] = {name, seconds, nullptr};
        pid_t child = 0;
        if (::posix_spawnp(&child, "sleep", nullptr, nullptr, argv, environ) == 0)
            ::waitpid(child, nullptr, 0);
    });
}
BENCHMARK(BM_SleepCommand)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
}

BENCHMARK_MAIN();
