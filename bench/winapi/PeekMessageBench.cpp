// The cancel poll calls PeekMessage once per line, up to 16,000,000 times in one operation;
// this measures a call on an empty queue, as the poll sees it while nothing is typed.
#include "winapi/host/EventLoop.h"
#include "winapi/host/QtApplication.h"
#include "winapi/user/Queue.h"
#include "winapi/user/Timer.h"
#include "winapi/user/Window.h"

#include <benchmark/benchmark.h>

namespace {
constexpr int kPolls = 16'000'000;

void Poll(benchmark::State& state)
{
    MSG msg;
    for (auto _ : state) {
        BOOL got = PeekMessage(&msg, 0, 0, 0, PM_REMOVE);
        benchmark::DoNotOptimize(got);
    }
}

// Qt's application exists, so the poll lets Qt run every few milliseconds.
void BM_PeekMessageEmptyQueue(benchmark::State& state)
{
    EnsureQtApplication();
    Poll(state);
}
BENCHMARK(BM_PeekMessageEmptyQueue)->Iterations(kPolls)->Unit(benchmark::kNanosecond);

// As in the program: the frame's timer is set, so every poll also reads the clock.
void BM_PeekMessageEmptyQueueWithTimer(benchmark::State& state)
{
    EnsureQtApplication();
    WNDCLASS wc;
    wc.lpfnWndProc = DefWindowProc;
    wc.lpszClassName = "BenchFrame";
    RegisterClass(&wc);
    HWND frame = CreateWindow("BenchFrame", "", WS_VISIBLE, 0, 0, 100, 100, 0, 0, 0, nullptr);
    SetTimer(frame, 1, 3'600'000, nullptr);
    Poll(state);
    DestroyWindow(frame);
}
BENCHMARK(BM_PeekMessageEmptyQueueWithTimer)->Iterations(kPolls)->Unit(benchmark::kNanosecond);
}

BENCHMARK_MAIN();
