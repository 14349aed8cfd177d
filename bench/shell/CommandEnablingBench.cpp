// The cost of enabling the menus on caret moves: each move reports the selection state to
// the frame, and the selection bit of the condition mask toggles on every other move, so the
// items that need a selection are re-graded each time (with the shipped menus).
#include "bench/support/BenchProgram.h"
#include "core/services/PrivateMessages.h"
#include "winapi/user/Queue.h"

#include <benchmark/benchmark.h>

namespace {
// 10,000 caret moves per iteration: position, selection (toggling) and undo reports.
void BM_TenThousandCaretMovesWithTheMaskToggling(benchmark::State& state)
{
    BenchProgram& program = TheBenchProgram();
    HWND frame = program.frame->Handle;
    long before = program.frame->GradeChanges;
    for (auto _ : state) {
        for (int i = 0; i < 10000; ++i) {
            SendMessage(frame, UM_STATUS_POSITION, static_cast<WPARAM>(i % 80), i);
            SendMessage(frame, UM_STATUS_CLIPBOARD, 0, (i & 1) ? 1 : 0);
            SendMessage(frame, UM_STATUS_UNDO, 0, 1);
        }
    }
    state.counters["seconds_per_move"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * 10000, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["items_regraded_per_move"] =
        static_cast<double>(program.frame->GradeChanges - before) / (static_cast<double>(state.iterations()) * 10000);
}
BENCHMARK(BM_TenThousandCaretMovesWithTheMaskToggling)->Unit(benchmark::kMillisecond);
}  // namespace

BENCHMARK_MAIN();
