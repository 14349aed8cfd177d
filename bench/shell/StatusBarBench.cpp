// The status bar's cost per caret move when only the position changes: the frame forwards
// the report, the bar formats the position and repaints that box at once (the other boxes
// stay as they are). With the shipped settings and a document open.
#include "bench/support/BenchProgram.h"
#include "core/services/FrameWindows.h"
#include "core/services/PrivateMessages.h"
#include "winapi/user/Queue.h"

#include <benchmark/benchmark.h>

namespace {
// 10,000 moves per iteration along a line and down the text, each a new position.
void BM_StatusUpdatePerCaretMove(benchmark::State& state)
{
    BenchProgram& program = TheBenchProgram();
    HWND frame = program.frame->Handle;
    long line = 0;
    for (auto _ : state) {
        for (int i = 0; i < 10000; ++i) {
            ++line;
            SendMessage(frame, UM_STATUS_POSITION, static_cast<WPARAM>(line % 80), line);
        }
    }
    state.counters["seconds_per_move"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * 10000, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["bar_present"] = StatusBarHandle ? 1 : 0;
}
BENCHMARK(BM_StatusUpdatePerCaretMove)->Unit(benchmark::kMillisecond);

// The same report when nothing changed (a key that did not move the caret).
void BM_StatusUpdateWithoutChange(benchmark::State& state)
{
    BenchProgram& program = TheBenchProgram();
    HWND frame = program.frame->Handle;
    for (auto _ : state)
        for (int i = 0; i < 10000; ++i)
            SendMessage(frame, UM_STATUS_POSITION, 7, 100);
    state.counters["seconds_per_move"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * 10000, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_StatusUpdateWithoutChange)->Unit(benchmark::kMillisecond);
}  // namespace

BENCHMARK_MAIN();
